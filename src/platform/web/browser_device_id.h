#pragma once
// The device's identifier for the record server in the browser: 128 random bits from
// crypto.getRandomValues as 32 lowercase hex digits, kept in local storage so that the same
// browser posts under the same id. When storage refuses it, the id still serves this visit.

#include <string>

namespace sky {

inline constexpr const char* kBrowserDeviceIdKey = "skylanes.device-id";

std::string BrowserDeviceId();

}  // namespace sky
