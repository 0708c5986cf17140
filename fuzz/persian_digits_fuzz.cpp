// Any text: no Persian digit survives the conversion, and nothing else changes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/request_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string converted = sky::RequestModel::ConvertNumsToEnglish(text);
  // U+06F0..U+06F9 are DB B0..DB B9 in UTF-8.
  for (size_t i = 0; i + 1 < converted.size(); ++i) {
    const auto lead = static_cast<unsigned char>(converted[i]);
    const auto next = static_cast<unsigned char>(converted[i + 1]);
    if (lead == 0xDB && next >= 0xB0 && next <= 0xB9) std::abort();
  }
  if (text.find('\xDB') == std::string_view::npos && converted != text) std::abort();
  return 0;
}
