#pragma once
// 32-bit integer arithmetic that wraps on overflow, as the game's numbers expect. Signed
// overflow is undefined behaviour in C++, so sums and products that may overflow go
// through unsigned arithmetic here.

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace sky {

constexpr int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

constexpr int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

constexpr int32_t WrapNeg(int32_t a) { return WrapSub(0, a); }

// Division truncating toward zero; the one overflowing case (INT32_MIN / -1) wraps.
constexpr int32_t WrapDiv(int32_t a, int32_t b) {
  if (b == 0) throw std::domain_error("integer division by zero");
  if (b == -1) return WrapNeg(a);
  return a / b;
}

}  // namespace sky
