/*
 * Checks 32-bit arithmetic that wraps instead of overflowing, and two sources of random draws: a
 * seeded one that repeats, and a scripted one that insists on the ranges it was given.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/int32.h"
#include "platform/random.h"

namespace sky {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Int32, WrapsAtTheLimitsLikeTwosComplement) {
  struct Case {
    // Worked through: 100 * 21474837 is 2147483700, and less 2^32 that is -2147483596. Division
    // truncates toward zero, so -7 / 5 is -1.
    int32_t got, want;
  } cases[] = {
      {WrapAdd(kMax, 1), kMin},
      {WrapSub(kMin, 1), kMax},
      {WrapMul(kMax, 2), -2},
      {WrapMul(65536, 65536), 0},
      {WrapMul(100, 21474837), -2147483596},
      {WrapNeg(kMin), kMin},
      {WrapDiv(kMin, -1), kMin},
      {WrapDiv(-7, 5), -1},
      {WrapDiv(7, -5), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_THROW(WrapDiv(1, 0), std::domain_error);
}

TEST(Random, SeededRangeStaysInItsHalfOpenRangeAndRepeats) {
  SeededRandom a(7), b(7);
  bool seen_low = false, seen_high = false;
  for (int i = 0; i < 1000; ++i) {
    const int32_t v = a.Range(10, 12);
    ASSERT_EQ(v, b.Range(10, 12));
    ASSERT_TRUE(v == 10 || v == 11);
    seen_low |= v == 10;
    seen_high |= v == 11;
  }
  EXPECT_TRUE(seen_low && seen_high);
  EXPECT_EQ(a.Range(5, 5), 5);
  // The span from kMin to kMax is 2^32 - 1, too wide for an int32_t.
  const int32_t wide = a.Range(kMin, kMax);
  EXPECT_LT(wide, kMax);
}

TEST(Random, ScriptFailsLoudlyOnAMismatchedRange) {
  ScriptedRandom script;
  script.Push(1, 101, 42);
  script.Push(0, 3, 2);
  EXPECT_EQ(script.Range(1, 101), 42);
  EXPECT_THROW(script.Range(0, 5), RandomScriptError);
  EXPECT_EQ(script.Error(), "random draw [0, 5) but the script expects [0, 3)");
  // The mismatched draw did not use up its entry, so the right range still gets the 2. After that
  // the script is empty and throws, unless it has a fallback.
  EXPECT_EQ(script.Range(0, 3), 2);
  EXPECT_THROW(script.Range(0, 3), RandomScriptError);
  SeededRandom fallback(1);
  ScriptedRandom lenient(&fallback);
  EXPECT_NO_THROW(lenient.Range(0, 3));
}

}  // namespace
}  // namespace sky
