#include "platform/curl/record_server_url.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

// The host that is checked is the host that curl would reach.
TEST(RecordServerUrl, PlainHttpOnlyToThisMachineAndNeverWithUserInfo) {
  struct Case {
    const char* url;
    bool accepted;
    bool loopback;
  };
  const Case cases[] = {
      {"https://records.example.com/", true, false},
      {"https://127.0.0.1:8443/", true, true},
      {"http://127.0.0.1:8080/", true, true},
      {"http://127.45.6.7/", true, true},
      {"http://127.1/", true, true},
      {"http://localhost:8080/", true, true},
      {"http://LocalHost/", true, true},
      {"http://[::1]:8080/", true, true},
      {"http://example.com/", false, false},
      {"http://127.0.0.1@example.com/", false, false},
      {"http://127.0.0.1.example.com/", false, false},
      {"http://localhost.example.com/", false, false},
      {"http://128.0.0.1/", false, false},
      {"http://[::2]/", false, false},
      {"http://user:secret@127.0.0.1/", false, true},
      {"https://user@records.example.com/", false, false},
      {"ftp://127.0.0.1/", false, true},
      {"file:///etc/passwd", false, false},
      {"127.0.0.1:8080/", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(RecordServerUrlProblem(c.url).empty(), c.accepted) << RecordServerUrlProblem(c.url);
    EXPECT_EQ(IsLoopbackUrl(c.url), c.loopback);
  }
}

}  // namespace
}  // namespace sky
