/*
 * Two ways to answer Range(): SeededRandom computes draws from its 128-bit state, ScriptedRandom
 * plays back a queue. In both, the order of calls decides which value a caller gets.
 */
#include "platform/random.h"

#include <bit>

namespace sky {
namespace {
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

SeededRandom::SeededRandom(uint64_t seed) {
  // SplitMix64 advances the local seed, so each pass fills two state words with fresh bits, low
  // half first.
  for (int i = 0; i < 4; i += 2) {
    uint64_t v = SplitMix64(seed);
    s_[i] = static_cast<uint32_t>(v);
    s_[i + 1] = static_cast<uint32_t>(v >> 32);
  }
}

uint32_t SeededRandom::NextU32() {
  const uint32_t result = std::rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = std::rotl(s_[3], 11);
  return result;
}

int32_t SeededRandom::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  // Unsigned subtraction stays exact where the signed one would overflow: -2147483648 to
  // 2147483647 gives 4294967295.
  const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
  // Lemire's multiply-shift with rejection: unbiased for any span.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  if (static_cast<uint32_t>(m) < span) {
    // This is 2^32 mod span, the number of low words to reject: 4 for a span of 6. The costly
    // division runs only when the low word is below span.
    const uint32_t threshold = (0u - span) % span;
    while (static_cast<uint32_t>(m) < threshold) m = static_cast<uint64_t>(NextU32()) * span;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(min) + static_cast<uint32_t>(m >> 32));
}

void ScriptedRandom::Push(int32_t min, int32_t max, int32_t value) {
  queue_.push_back({min, max, value});
}

int32_t ScriptedRandom::Range(int32_t min, int32_t max) {
  const auto fail = [&](std::string message) -> int32_t {
    if (error_.empty()) error_ = message;
    throw RandomScriptError(message);
  };
  // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "[" + string.
  std::string asked = "[";
  asked += std::to_string(min) + ", " + std::to_string(max) + ")";
  if (queue_.empty()) {
    if (fallback_) return fallback_->Range(min, max);
    return fail("unscripted random draw " + asked);
  }
  const Draw draw = queue_.front();
  if (draw.min != min || draw.max != max) {
    return fail("random draw " + asked + " but the script expects [" + std::to_string(draw.min) +
                ", " + std::to_string(draw.max) + ")");
  }
  // Popped only after a match: a mismatched entry stays in front and meets the next draw too.
  queue_.pop_front();
  return draw.value;
}

}  // namespace sky
