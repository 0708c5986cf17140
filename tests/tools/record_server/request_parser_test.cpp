/*
 * Feeds raw request bytes to the parser without any network and checks the state it reports. A
 * parser asks for more until a request is complete, which is then taken out, or until it fails
 * with an HTTP status and a message. The tests vary how the bytes are split, put two requests in
 * one piece, and try malformed or oversized input.
 */
#include "record_server/request_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

using State = RequestParser::State;

// The first limit bounds the request head and the second the body, so a length of 4097 is just
// over.
constexpr RequestLimits kLimits{1024, 4096};

// Builds a chunked request. A body of 23 bytes in chunks of 5 gives sizes 5, 5, 5, 5 and 3; an
// empty body gives only the closing zero chunk. The chunk size must not be 0, or the loop would
// never advance.
std::string Chunked(const std::string& body, size_t chunk) {
  std::string wire = "POST /api/setrecord HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (size_t at = 0; at < body.size(); at += chunk) {
    const std::string part = body.substr(at, chunk);
    char size[16];
    std::snprintf(size, sizeof size, "%zx", part.size());
    wire += std::string(size) + "\r\n" + part + "\r\n";
  }
  return wire + "0\r\n\r\n";
}

TEST(RequestParser, ReadsEachFramingWhateverTheBytesArriveIn) {
  const std::string body = R"({"par1":"a","par2":"1"})";
  // The last form adds what a parser must tolerate: a blank line before the request, a chunk
  // extension and a trailer. Its size 17 is hexadecimal for the body's 23 bytes.
  const std::string framings[] = {
      "POST /api/setrecord?x=1 HTTP/1.1\r\nHost: h\r\nContent-Length: " +
          std::to_string(body.size()) + "\r\n\r\n" + body,
      Chunked(body, 5),
      "\r\nPOST /api/setrecord HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" +
          std::string("17;ext=1\r\n") + body + "\r\n0\r\nTrailer: t\r\n\r\n",
  };
  for (const std::string& wire : framings) {
    SCOPED_TRACE(wire);
    // Steps of 1 split every token and line end, and 7 cuts at uneven places.
    for (const size_t step : {size_t{1}, size_t{7}, wire.size()}) {
      RequestParser parser(kLimits);
      State state = State::kNeedMore;
      for (size_t at = 0; at < wire.size(); at += step) {
        // Completion may come only with the last piece, never earlier.
        EXPECT_EQ(state, State::kNeedMore);
        state = parser.Feed(std::string_view(wire).substr(at, step));
      }
      ASSERT_EQ(state, State::kComplete) << parser.failureMessage();
      const ServerRequest request = parser.TakeRequest();
      EXPECT_EQ(request.method, "POST");
      EXPECT_EQ(request.path, "/api/setrecord");
      EXPECT_EQ(request.body, body);
    }
  }
}

TEST(RequestParser, KeepsPipelinedRequestsApart) {
  RequestParser parser(kLimits);
  const std::string one = "GET /a HTTP/1.1\r\n\r\n";
  const std::string two = "POST /b HTTP/1.0\r\nContent-Length: 2\r\n\r\nhi";
  ASSERT_EQ(parser.Feed(one + two), State::kComplete);
  EXPECT_EQ(parser.TakeRequest().path, "/a");
  // Taking the first request makes the parser go on with the bytes it still holds, so no further
  // Feed is needed.
  ASSERT_EQ(parser.state(), State::kComplete);
  const ServerRequest second = parser.TakeRequest();
  EXPECT_EQ(second.body, "hi");
  // HTTP/1.0 closes by default when no Connection header asks otherwise.
  EXPECT_FALSE(second.keepAlive);
  EXPECT_FALSE(parser.HasStarted());
}

TEST(RequestParser, RefusesWhatWouldGrowPastTheLimitsOrBeReadTwoWays) {
  const std::string overCap(kLimits.maxBodyBytes + 1, 'x');
  // Sizes are refused as soon as they are announced: the 80 bytes of the second case hold the
  // 60-byte head, the size line "1001" (4097) and just 14 bytes of data. In "too many headers"
  // each line fits within 1024 bytes, but together they do not.
  const struct {
    const char* name;
    std::string wire;
    int status;
  } cases[] = {
      {"chunked over the cap", Chunked(overCap, 1000), 413},
      {"one chunk announced over the cap", Chunked(overCap, overCap.size()).substr(0, 80), 413},
      {"length over the cap", "POST / HTTP/1.1\r\nContent-Length: 4097\r\n\r\n", 413},
      {"length too big for a number",
       "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 400},
      {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"gzip body", "POST / HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: 1\r\n\r\nx", 415},
      {"both framings",
       "POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
      {"unknown transfer", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", 501},
      {"header line with no end", "GET / HTTP/1.1\r\nX: " + std::string(2000, 'a'), 431},
      {"too many headers",
       "GET / HTTP/1.1\r\n" + std::string(200, 'h') + ": v\r\n" + std::string(1000, 'i') +
           ": v\r\n\r\n",
       431},
      {"chunk size line with no end", Chunked("", 1).substr(0, 60) + std::string(300, '0'), 400},
      {"bad chunk size", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
      {"chunk without its CRLF", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nxy\r\n",
       400},
      {"folded header", "GET / HTTP/1.1\r\nX: a\r\n continued\r\n\r\n", 400},
      {"blank in a header name", "GET / HTTP/1.1\r\nContent-Length : 5\r\n\r\n", 400},
      {"no version", "GET /\r\n\r\n", 400},
      {"HTTP/2 preface", "PRI * HTTP/2.0\r\n\r\n", 400},
      {"HTTP/0.9 style target", "GET x HTTP/1.1\r\n\r\n", 400},
      {"unknown version", "GET / HTTP/3.0\r\n\r\n", 505},
  };
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.name);
    RequestParser parser(kLimits);
    // Several inputs stop midway, so the failure must come from this one call and not wait for an
    // end that never arrives.
    EXPECT_EQ(parser.Feed(refused.wire), State::kFailed);
    EXPECT_EQ(parser.failureStatus(), refused.status);
    EXPECT_FALSE(parser.failureMessage().empty());
  }
}

}  // namespace
}  // namespace sky
