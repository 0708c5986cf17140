#pragma once
// Reads HTTP/1.1 requests from the bytes of a connection as they arrive, within fixed
// limits: the head (request line and headers) and the body each have a cap, a chunked body
// is counted as its chunks come, and compressed bodies are refused, so that no request can
// make the server hold more than the caps however it is framed.

#include <cstddef>
#include <string>
#include <string_view>

#include "record_server/http_message.h"

namespace sky {

struct RequestLimits {
  size_t maxHeadBytes = 16 * 1024;
  size_t maxBodyBytes = 64 * 1024;
};

class RequestParser {
 public:
  enum class State { kNeedMore, kComplete, kFailed };

  explicit RequestParser(RequestLimits limits) : limits_(limits) {}

  // Takes the next bytes of the connection. Bytes after a complete request stay for the
  // next one (pipelining).
  State Feed(std::string_view bytes);
  // After kComplete: hands the request over and starts reading the next one.
  ServerRequest TakeRequest();

  State state() const { return state_; }
  // After kFailed: the status to answer with and why.
  int failureStatus() const { return failureStatus_; }
  const std::string& failureMessage() const { return failureMessage_; }
  // True once any byte of the current request has arrived.
  bool HasStarted() const { return !buffer_.empty() || phase_ != Phase::kHead; }

 private:
  enum class Phase { kHead, kBody, kChunkSize, kChunkData, kChunkEnd, kTrailer, kDone };

  State Advance();
  bool ReadHead();
  bool ParseHead(std::string_view head);
  bool ParseRequestLine(std::string_view line);
  bool ParseFraming();
  bool ReadBody();
  bool BodyTooLarge();
  bool ReadChunkSize();
  bool ReadChunkEnd();
  bool ReadTrailer();
  // Takes one CRLF-ended line of at most `maxBytes` off the buffer; false while it is not
  // all there (or after failing).
  bool TakeLine(size_t maxBytes, std::string& line);
  bool Fail(int status, std::string message);

  RequestLimits limits_;
  std::string buffer_;
  size_t consumed_ = 0;
  Phase phase_ = Phase::kHead;
  State state_ = State::kNeedMore;
  ServerRequest request_;
  size_t remaining_ = 0;
  size_t trailerBytes_ = 0;
  int failureStatus_ = 0;
  std::string failureMessage_;
};

}  // namespace sky
