#pragma once
// Which addresses may carry the device id and the record: https to any host, plain http
// only to this machine, where no one can read them on the way. The URL is read as libcurl
// reads it for the transfer, so that the host checked is the host reached.

#include <string>

namespace sky {

// Why `url` cannot be the record server's address; empty when it can. Refused: what curl
// cannot parse, a scheme other than http or https, user info (curl would send it as a
// Basic authorisation header), and http to a host other than 127.0.0.0/8, ::1 or localhost.
std::string RecordServerUrlProblem(const std::string& url);

// Whether the URL's host is this machine, which no proxy stands between.
bool IsLoopbackUrl(const std::string& url);

}  // namespace sky
