/*
 * Trims the text, gathers the digits as a 64-bit magnitude and applies the sign last, so that a
 * number out of range gives no value instead of overflowing.
 */
#include "online/parse_decimal_int32.h"

#include <limits>

namespace sky {

std::optional<int32_t> ParseDecimalInt32(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);

  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;

  // One past the largest magnitude, so that the minimum value still fits.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Checked at each digit, so even a very long run of digits cannot overflow the 64 bits.
    if (magnitude > kLimit) return std::nullopt;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  // 2147483648 passes the loop; only with a minus sign does it fit.
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace sky
