#pragma once
// The server side of one HTTP/1.1 exchange: the request as read off the wire and the
// response a handler gives back.

#include <map>
#include <optional>
#include <string>

namespace sky {

struct ServerRequest {
  std::string method;
  // The path without the query; always starts with "/".
  std::string path;
  std::string query;
  // Names in lower case; a repeated header keeps its values joined with ", ".
  std::map<std::string, std::string> headers;
  std::string body;
  // The peer's address, or the client's as a trusted proxy reports it.
  std::string clientAddress;
  bool keepAlive = true;

  std::optional<std::string> Header(const std::string& lowerCaseName) const;
};

struct ServerResponse {
  int status = 200;
  // Names as they go on the wire; Content-Length and Connection are added on writing.
  std::map<std::string, std::string> headers;
  std::string body;
  // A HEAD answer carries the headers of the body but not the body.
  bool omitBody = false;
};

const char* ReasonPhrase(int status);

// The whole response as it goes on the wire.
std::string SerializeResponse(const ServerResponse& response, bool keepAlive);

}  // namespace sky
