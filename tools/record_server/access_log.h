#pragma once
// One JSON line per answered request, for a deployment's log collector. Device ids never
// appear in clear: a line carries the first 12 hex digits of the id's SHA-256, enough to
// follow one device through the log.

#include <chrono>
#include <functional>
#include <string>

#include "record_server/http_message.h"

namespace sky {

// Where the lines go; each call is one line without its newline.
using AccessLogSink = std::function<void(const std::string& line)>;

std::string DeviceHashPrefix(const std::string& deviceId);

// `deviceId` empty: the request named none.
std::string AccessLogLine(const ServerRequest& request, int status,
                          std::chrono::microseconds duration, const std::string& deviceId);

}  // namespace sky
