/*
 * Turns the byte stream of a connection into requests, one at a time, as a machine of phases. Feed
 * appends to buffer_, and Advance runs the step of the current phase until one lacks bytes, fails
 * or the request is done. After the head, ParseFraming chooses between no body, a counted body and
 * the chunk loop of size, data and line end. consumed_ marks how far buffer_ has been read; the
 * bytes past it belong to later steps or to the next request. A failure is final, while a complete
 * request must be taken before parsing goes on.
 */
#include "record_server/request_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace sky {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// A chunk-size line: the size in hex and perhaps extensions, which are ignored.
constexpr size_t kMaxChunkLineBytes = 256;

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

// Strict unsigned number in `base`: digits only, no sign, no blanks, no overflow.
bool ParseSize(std::string_view text, int base, size_t& value) {
  if (text.empty()) return false;
  // For an unsigned type from_chars takes no minus sign, and base 16 takes no "0x" prefix. In base
  // 10 "12a" stops at the a, short of the end, and is refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

RequestParser::State RequestParser::Feed(std::string_view bytes) {
  if (state_ == State::kFailed) return state_;
  buffer_.append(bytes);
  // A finished request waits for TakeRequest: later bytes are only buffered, so they cannot run
  // into it.
  return state_ == State::kComplete ? state_ : Advance();
}

// Call only after kComplete. Bytes already buffered are parsed right away, so a pipelined request
// can be complete on return without another Feed; check state() before waiting for the connection.
ServerRequest RequestParser::TakeRequest() {
  ServerRequest request = std::move(request_);
  request_ = {};
  buffer_.erase(0, consumed_);
  consumed_ = 0;
  phase_ = Phase::kHead;
  state_ = State::kNeedMore;
  trailerBytes_ = 0;
  Advance();
  return request;
}

RequestParser::State RequestParser::Advance() {
  bool progressed = true;
  // A step returns false when it lacks bytes or has failed; either ends the loop.
  while (progressed && state_ == State::kNeedMore) {
    switch (phase_) {
      case Phase::kHead:
        progressed = ReadHead();
        break;
      case Phase::kBody:
      case Phase::kChunkData:
        progressed = ReadBody();
        break;
      case Phase::kChunkSize:
        progressed = ReadChunkSize();
        break;
      case Phase::kChunkEnd:
        progressed = ReadChunkEnd();
        break;
      case Phase::kTrailer:
        progressed = ReadTrailer();
        break;
      case Phase::kDone:
        state_ = State::kComplete;
        break;
    }
  }
  return state_;
}

bool RequestParser::Fail(int status, std::string message) {
  state_ = State::kFailed;
  failureStatus_ = status;
  failureMessage_ = std::move(message);
  buffer_.clear();
  consumed_ = 0;
  return false;
}

bool RequestParser::TakeLine(size_t maxBytes, std::string& line) {
  const std::string_view rest = std::string_view(buffer_).substr(consumed_);
  const size_t end = rest.find(kLineEnd);
  if (end == std::string_view::npos) {
    // Failing before the line end arrives keeps an endless line from piling up in the buffer.
    if (rest.size() > maxBytes) Fail(400, "line too long");
    return false;
  }
  if (end > maxBytes) return Fail(400, "line too long");
  line.assign(rest.substr(0, end));
  consumed_ += end + kLineEnd.size();
  return true;
}

bool RequestParser::ReadHead() {
  // Blank lines before a request are allowed and skipped.
  while (std::string_view(buffer_).substr(consumed_).starts_with(kLineEnd)) {
    consumed_ += kLineEnd.size();
  }
  const std::string_view rest = std::string_view(buffer_).substr(consumed_);
  const size_t end = rest.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    if (rest.size() > limits_.maxHeadBytes) Fail(431, "request head too large");
    return false;
  }
  if (end > limits_.maxHeadBytes) return Fail(431, "request head too large");
  const std::string head(rest.substr(0, end));
  consumed_ += end + 4;
  // ParseFraming reads the headers that ParseHead stores, so the order is fixed.
  return ParseHead(head) && ParseFraming();
}

bool RequestParser::ParseHead(std::string_view head) {
  const size_t firstLineEnd = head.find(kLineEnd);
  if (!ParseRequestLine(head.substr(0, firstLineEnd))) return false;
  std::string_view lines =
      firstLineEnd == std::string_view::npos ? "" : head.substr(firstLineEnd + 2);
  while (!lines.empty()) {
    const size_t lineEnd = lines.find(kLineEnd);
    const std::string_view line = lines.substr(0, lineEnd);
    lines = lineEnd == std::string_view::npos ? "" : lines.substr(lineEnd + 2);
    const size_t colon = line.find(':');
    // A name with blanks or a folded line is how requests get smuggled: refused.
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) {
      return Fail(400, "malformed header line");
    }
    const std::string name = Lower(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    // Repeated headers are joined into one value: a Content-Length of 5 sent twice becomes "5, 5",
    // which ParseSize then refuses.
    auto [entry, inserted] = request_.headers.try_emplace(name, value);
    if (!inserted) entry->second += ", " + std::string(value);
  }
  return true;
}

bool RequestParser::ParseRequestLine(std::string_view line) {
  const size_t methodEnd = line.find(' ');
  const size_t targetEnd = line.rfind(' ');
  // With a single blank, as in "GET /", the first and the last blank are the same one and the
  // version is missing.
  if (methodEnd == std::string_view::npos || targetEnd == methodEnd) {
    return Fail(400, "malformed request line");
  }
  request_.method = line.substr(0, methodEnd);
  const std::string_view target = line.substr(methodEnd + 1, targetEnd - methodEnd - 1);
  const std::string_view version = line.substr(targetEnd + 1);
  if (!IsToken(request_.method) || !target.starts_with('/')) {
    return Fail(400, "malformed request line");
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    return Fail(505, "only HTTP/1.0 and HTTP/1.1 are served");
  }
  // Split at the first question mark: "/a?b=1?c" gives the path "/a" and the query "b=1?c".
  // Nothing is percent-decoded here.
  const size_t question = target.find('?');
  request_.path = target.substr(0, question);
  if (question != std::string_view::npos) request_.query = target.substr(question + 1);
  // Only the default of the version: ParseFraming lets a Connection header close a 1.1 connection
  // or keep a 1.0 one open.
  request_.keepAlive = version == "HTTP/1.1";
  return true;
}

bool RequestParser::ParseFraming() {
  if (const auto connection = request_.Header("connection")) {
    const std::string value = Lower(*connection);
    if (value.find("close") != std::string::npos) request_.keepAlive = false;
    if (value.find("keep-alive") != std::string::npos) request_.keepAlive = true;
  }
  // A compressed body could inflate far past the cap after it was counted.
  if (const auto encoding = request_.Header("content-encoding");
      encoding && Lower(*encoding) != "identity") {
    return Fail(415, "compressed request bodies are not accepted");
  }
  const auto transfer = request_.Header("transfer-encoding");
  const auto length = request_.Header("content-length");
  if (transfer) {
    if (Lower(*transfer) != "chunked") return Fail(501, "only chunked transfer is understood");
    // Both framings at once is the classic request-smuggling shape.
    if (length) return Fail(400, "both Content-Length and Transfer-Encoding");
    phase_ = Phase::kChunkSize;
    return true;
  }
  remaining_ = 0;
  if (length && !ParseSize(*length, 10, remaining_)) return Fail(400, "bad Content-Length");
  if (remaining_ > limits_.maxBodyBytes) return BodyTooLarge();
  // An empty body must skip kBody, where ReadBody would find nothing to take and wait for bytes
  // that need not come.
  phase_ = remaining_ == 0 ? Phase::kDone : Phase::kBody;
  return true;
}

bool RequestParser::BodyTooLarge() {
  return Fail(413, "request body over " + std::to_string(limits_.maxBodyBytes) + " bytes");
}

bool RequestParser::ReadBody() {
  // Takes no more than the body or chunk still lacks and leaves what follows in buffer_. With 10
  // left and 4 buffered, 4 are copied and 6 remain.
  const size_t available = std::min(remaining_, buffer_.size() - consumed_);
  if (available == 0) return false;
  request_.body.append(buffer_, consumed_, available);
  consumed_ += available;
  remaining_ -= available;
  if (remaining_ == 0) phase_ = phase_ == Phase::kBody ? Phase::kDone : Phase::kChunkEnd;
  return true;
}

bool RequestParser::ReadChunkSize() {
  std::string line;
  if (!TakeLine(kMaxChunkLineBytes, line)) return false;
  // "1A;name=x" yields "1A", 26 bytes; without a semicolon the whole line is the size.
  const std::string_view size = Trim(std::string_view(line).substr(0, line.find(';')));
  if (!ParseSize(size, 16, remaining_)) return Fail(400, "bad chunk size");
  // Compared by subtraction because adding a huge chunk size to the body's could wrap around. The
  // difference cannot go below zero, as each earlier chunk passed this same check. With a cap of
  // 65536 and 65000 bytes read, a chunk of 536 passes and one of 537 fails.
  if (remaining_ > limits_.maxBodyBytes - request_.body.size()) return BodyTooLarge();
  phase_ = remaining_ == 0 ? Phase::kTrailer : Phase::kChunkData;
  return true;
}

bool RequestParser::ReadChunkEnd() {
  // A lone byte cannot be judged yet, so the step waits until both are there.
  if (buffer_.size() - consumed_ < kLineEnd.size()) return false;
  if (std::string_view(buffer_).substr(consumed_, kLineEnd.size()) != kLineEnd) {
    return Fail(400, "chunk not followed by CRLF");
  }
  consumed_ += kLineEnd.size();
  phase_ = Phase::kChunkSize;
  return true;
}

bool RequestParser::ReadTrailer() {
  const size_t before = consumed_;
  std::string line;
  if (!TakeLine(limits_.maxHeadBytes, line)) return false;
  // Trailer lines are counted and dropped, not added to the headers. The count includes each CRLF
  // and spans all lines, since TakeLine caps only one line at a time.
  trailerBytes_ += consumed_ - before;
  if (trailerBytes_ > limits_.maxHeadBytes) return Fail(431, "trailer too large");
  if (line.empty()) phase_ = Phase::kDone;
  return true;
}

}  // namespace sky
