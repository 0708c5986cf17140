#pragma once
// A log line put together in a fixed buffer: for the lines that play writes again and
// again (a broken sign, a gun's move), which must not touch the heap. Numbers are written
// as std::to_string writes an int and floats in their shortest round-trip form, so a line
// reads exactly as one joined from strings. A line longer than the buffer is cut.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sky {

class LogLine {
 public:
  LogLine& Add(std::string_view text);
  LogLine& Add(int32_t value);
  LogLine& Add(float value);
  std::string_view Text() const { return {buffer_.data(), size_}; }
  // Sends the line to the log.
  void Write() const;

 private:
  std::array<char, 256> buffer_;
  std::size_t size_ = 0;
};

}  // namespace sky
