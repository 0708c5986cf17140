#include "record_server/access_log.h"

#include <openssl/sha.h>

#include <array>
#include <ctime>
#include <nlohmann/json.hpp>

namespace sky {
namespace {

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::array<char, 32> text{};
  const size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &utc);
  std::array<char, 8> fraction{};
  std::snprintf(fraction.data(), fraction.size(), ".%03dZ", static_cast<int>(millis));
  return std::string(text.data(), length) + fraction.data();
}

}  // namespace

std::string DeviceHashPrefix(const std::string& deviceId) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(deviceId.data()), deviceId.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string prefix;
  for (size_t i = 0; i < 6; ++i) {
    prefix += kHex[digest[i] >> 4];
    prefix += kHex[digest[i] & 0xF];
  }
  return prefix;
}

std::string AccessLogLine(const ServerRequest& request, int status,
                          std::chrono::microseconds duration, const std::string& deviceId) {
  nlohmann::ordered_json line{{"time", UtcNow()},         {"client", request.clientAddress},
                              {"method", request.method}, {"path", request.path},
                              {"status", status},         {"micros", duration.count()}};
  if (!deviceId.empty()) line["device"] = DeviceHashPrefix(deviceId);
  // Paths are the client's bytes: invalid UTF-8 is replaced, control characters escaped.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace sky
