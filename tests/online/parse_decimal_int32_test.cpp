/*
 * Checks that ParseDecimalInt32 reads a whole text as one signed 32-bit decimal, ASCII white space
 * around it allowed, and otherwise gives no value.
 */
#include "online/parse_decimal_int32.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(ParseDecimalInt32, ReadsSignedDecimalsWithSurroundingWhiteSpace) {
  const std::pair<const char*, int32_t> cases[] = {
      {"0", 0},
      {"007", 7},
      {"+5", 5},
      {"-5", -5},
      {" 7 ", 7},
      {"\t8\r\n", 8},
      {"\v\f9", 9},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-0", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseDecimalInt32(text), value) << text;
}

// The limits are missed by one on each side, and digits of other scripts and a no-break space are
// refused too.
TEST(ParseDecimalInt32, RefusesAnythingElse) {
  for (const char* text :
       {"", " ", "+", "-", "+-1", "--1", "1 2", "1.0", "1e3", "0x10", "12a", "a12", "2147483648",
        "-2147483649", "99999999999999999999", "\xD9\xA1", "\xDB\xB1",
        "\xC2\xA0"
        "1"}) {
    EXPECT_EQ(ParseDecimalInt32(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace sky
