/*
 * Gives the browser a random identifier that lasts between visits: a well-formed one in browser
 * storage is reused, otherwise a new one is drawn from the browser's crypto generator and stored.
 */
#include "platform/web/browser_device_id.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/log.h"
#include "platform/web/browser_storage.h"

namespace sky {
namespace {

constexpr size_t kIdBytes = 16;

// clang-format off
EM_JS(void, js_random_bytes, (uint8_t* bytes, int count), {
  crypto.getRandomValues(HEAPU8.subarray(bytes, bytes + count));
});
// clang-format on

bool IsHexId(const std::string& text) {
  // Uppercase digits are refused too, since NewId writes only lowercase; a rejected value is
  // replaced.
  return text.size() == kIdBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string NewId() {
  std::array<uint8_t, kIdBytes> bytes{};
  js_random_bytes(bytes.data(), static_cast<int>(bytes.size()));
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string id;
  for (const uint8_t byte : bytes) {
    // High half first, and zeros are kept, so 16 bytes always give the 32 characters IsHexId
    // demands.
    id += kDigits[byte >> 4];
    id += kDigits[byte & 0xF];
  }
  return id;
}

}  // namespace

std::string BrowserDeviceId() {
  const std::optional<std::string> kept = browser_storage::Get(kBrowserDeviceIdKey);
  if (kept && IsHexId(*kept)) return *kept;
  const std::string id = NewId();
  // A failed write is only logged; the caller still gets a usable id.
  if (!browser_storage::Set(kBrowserDeviceIdKey, id)) {
    Log::Write("device id: the browser does not keep it; a new one serves this visit");
  }
  return id;
}

}  // namespace sky
