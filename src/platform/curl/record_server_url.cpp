/*
 * Judges a URL by its scheme, host and credentials, as curl's URL parser splits them. Both public
 * functions go through Parse, which copies the parts out of the curl handle, and then
 * IsLoopbackHost, which looks at the host's text alone and makes no DNS lookup. Nothing is kept
 * between calls.
 */
#include "platform/curl/record_server_url.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <strings.h>

#include <memory>
#include <optional>

namespace sky {
namespace {

struct UrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // an IPv6 address without its brackets
  bool user_info = false;
};

// A part of the parsed URL, or nothing when the URL has none.
std::optional<std::string> Part(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK) return std::nullopt;
  // curl allocates the text, so it is copied before curl_free releases it.
  std::string part = text;
  curl_free(text);
  return part;
}

std::optional<UrlParts> Parse(const std::string& text) {
  const std::unique_ptr<CURLU, UrlCleanup> url(curl_url());
  // With flags 0 curl guesses no scheme, so "example.org/x" is refused here.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  UrlParts parts;
  parts.scheme = Part(url.get(), CURLUPART_SCHEME).value_or("");
  parts.host = Part(url.get(), CURLUPART_HOST).value_or("");
  // inet_pton takes no brackets: "[::1]" becomes "::1".
  if (parts.host.size() > 2 && parts.host.front() == '[' && parts.host.back() == ']') {
    parts.host = parts.host.substr(1, parts.host.size() - 2);
  }
  parts.user_info = Part(url.get(), CURLUPART_USER) || Part(url.get(), CURLUPART_PASSWORD) ||
                    Part(url.get(), CURLUPART_OPTIONS);
  return parts;
}

// curl has already rewritten the other spellings of an IPv4 address ("127.1", "0x7f.1")
// in dotted decimal.
bool IsLoopbackHost(const std::string& host) {
  if (strcasecmp(host.c_str(), "localhost") == 0) return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace

std::string RecordServerUrlProblem(const std::string& url) {
  const std::optional<UrlParts> parts = Parse(url);
  if (!parts) return "'" + url + "' is not a URL";
  // Tested before the scheme, so that https does not excuse credentials.
  if (parts->user_info) return "'" + url + "' carries a user name or password";
  if (parts->scheme == "https") return {};
  if (parts->scheme == "http" && IsLoopbackHost(parts->host)) return {};
  return "'" + url + "' is not an https:// address (plain http is for this machine only)";
}

bool IsLoopbackUrl(const std::string& url) {
  const std::optional<UrlParts> parts = Parse(url);
  return parts && IsLoopbackHost(parts->host);
}

}  // namespace sky
