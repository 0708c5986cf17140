#pragma once
// What an upgrade level turns into, and the coin count-up's intermediate values. Levels
// have no cap and come from the preference store as they are, so every product wraps as
// the game's 32-bit numbers do.

#include <cstdint>

#include "platform/int32.h"

namespace sky {

constexpr int32_t BulletSpeedForLevel(int32_t level) { return WrapAdd(WrapMul(50, level), 200); }

// Levels 1 and 2 are set by hand: the general rule would give 0 and 5.
constexpr int32_t LaserDamageForLevel(int32_t level) {
  if (level == 1) return 2;
  if (level == 2) return 5;
  return WrapMul(5, WrapSub(WrapMul(level, level), level)) / 2;
}

// The price of the next level, shown on the panel and charged by a purchase.
constexpr int32_t UpgradePrice(int32_t level) { return WrapMul(100, level); }

// The price of reaching level `next`: one level less than the price shown at `next`.
constexpr int32_t UpgradeCost(int32_t next) { return WrapSub(WrapMul(100, next), 100); }

// A float truncated toward zero; beyond the int32 range (or NaN) the result is INT32_MIN,
// as the processor's truncating conversion gives, instead of undefined behaviour.
constexpr int32_t TruncateToInt32(float value) {
  if (value >= -2147483648.0f && value < 2147483648.0f) return static_cast<int32_t>(value);
  return INT32_MIN;
}

// Step `step` of a count-up from `start` by `diff`, in single precision as the display
// has always computed it: (diff / 20) * step + start.
constexpr int32_t CountUpValue(int32_t diff, int32_t step, int32_t start) {
  const float part = static_cast<float>(diff) / 20.0f;
  return TruncateToInt32(part * static_cast<float>(step) + static_cast<float>(start));
}

}  // namespace sky
