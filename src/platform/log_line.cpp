/*
 * Appends text and numbers to a fixed buffer; numbers are formatted locally and then go through
 * the text overload, which does the cutting.
 */
#include "platform/log_line.h"

#include <algorithm>
#include <charconv>

#include "platform/log.h"

namespace sky {

LogLine& LogLine::Add(std::string_view text) {
  // With 250 of 256 bytes used, a 10-byte text keeps its first 6; after that n is 0.
  const std::size_t n = std::min(text.size(), buffer_.size() - size_);
  std::copy_n(text.data(), n, buffer_.data() + size_);
  size_ += n;
  return *this;
}

LogLine& LogLine::Add(int32_t value) {
  std::array<char, 16> digits;
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  return Add(std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
}

LogLine& LogLine::Add(float value) {
  std::array<char, 32> digits;
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  return Add(std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
}

void LogLine::Write() const { Log::Write(Text()); }

}  // namespace sky
