#include "platform/curl/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "helpers/local_https_record_server.h"
#include "helpers/test_servers.h"
#include "online/record_response.h"
#include "online/request_model.h"
#include "online/wire_json.h"

namespace sky {
namespace {

using namespace std::chrono_literals;

const std::vector<HttpHeader> kJsonHeader{{"Content-Type", "application/json"}};

// Frames of about a millisecond until the request is done; false after ten seconds.
bool RunFramesUntilDone(HttpClient& client, const HttpRequest& request) {
  for (int frame = 0; frame < 10'000; ++frame) {
    client.Poll();
    if (request.IsDone()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

std::string RecordRequest(const std::string& deviceId, std::optional<std::string> record) {
  RequestModel request;
  request.par1 = deviceId;
  request.par2 = std::move(record);
  return request.ToRequestText();
}

using test::ClosedPort;
using test::ScriptedHttpsServer;
using test::SilentServer;

class CurlHttpClientTest : public ::testing::Test {
 protected:
  std::string CaFile() const { return server_.Certificates().caCertificate.string(); }

  RecordResponse Exchange(const std::string& path, const std::string& body) {
    const auto request = client_.Post(server_.BaseUrl() + path, body, kJsonHeader);
    EXPECT_TRUE(RunFramesUntilDone(client_, *request));
    EXPECT_FALSE(request->IsNetworkError()) << request->ErrorMessage();
    EXPECT_FALSE(request->IsHttpError()) << request->ResponseText();
    EXPECT_EQ(request->StatusCode(), 200);
    return ReadRecordResponse(request->ResponseText());
  }

  test::LocalHttpsRecordServer server_;
  CurlHttpClient client_{CaFile()};
};

TEST_F(CurlHttpClientTest, ExchangesRecordsWithTheReferenceServerOverHttps) {
  RecordResponse a = Exchange("api/setrecord", RecordRequest("device-a", "120"));
  EXPECT_EQ(a.user.DeviceId, "device-a");
  EXPECT_EQ(a.user.Record, 120);
  EXPECT_EQ(a.rank, 1);

  EXPECT_EQ(Exchange("api/setrecord", RecordRequest("device-b", "300")).rank, 1);
  a = Exchange("api/getrecord", RecordRequest("device-a", std::nullopt));
  EXPECT_EQ(a.user.Record, 120);
  EXPECT_EQ(a.rank, 2);
  // A lower record leaves the higher one in place.
  EXPECT_EQ(Exchange("api/setrecord", RecordRequest("device-a", "50")).user.Record, 120);
}

TEST_F(CurlHttpClientTest, SendsTheBodyByteForByteWithItsHeader) {
  const ScriptedHttpsServer scripted(server_.Certificates());
  RequestModel model;
  model.par1 = "\"quoted\" \\ \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";
  const std::string body = model.ToRequestText();
  const auto request = client_.Post(scripted.Url("/echo"), body, kJsonHeader);
  ASSERT_TRUE(RunFramesUntilDone(client_, *request));
  EXPECT_EQ(request->ResponseText(), "application/json\n" + body);
}

// A proxy in the environment would carry the device id elsewhere: not for this machine.
TEST_F(CurlHttpClientTest, RequestsToThisMachineTakeNoProxy) {
  const std::string proxy = "http://127.0.0.1:" + std::to_string(ClosedPort());
  for (const char* variable : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    setenv(variable, proxy.c_str(), 1);
  }
  const auto request =
      client_.Post(server_.BaseUrl() + "api/user/test-connection", "{}", kJsonHeader);
  const bool done = RunFramesUntilDone(client_, *request);
  for (const char* variable : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    unsetenv(variable);
  }
  ASSERT_TRUE(done);
  EXPECT_FALSE(request->IsNetworkError()) << request->ErrorMessage();
  EXPECT_EQ(request->StatusCode(), 200);
}

TEST_F(CurlHttpClientTest, ResultsBecomeVisibleOnlyAtPoll) {
  const auto request =
      client_.Post(server_.BaseUrl() + "api/user/test-connection", "{}", kJsonHeader);
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->ResponseText(), "");
  ASSERT_TRUE(RunFramesUntilDone(client_, *request));
  EXPECT_EQ(request->StatusCode(), 200);
}

TEST_F(CurlHttpClientTest, ReportsEveryFailureAsNetworkOrHttpError) {
  const ScriptedHttpsServer scripted(server_.Certificates());
  const std::string refused = "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  const std::string localhost =
      "https://localhost:" + std::to_string(server_.Port()) + "/api/user/test-connection";
  struct Case {
    const char* what;
    std::string url;
    std::optional<std::string> caFile;
    bool networkError;
    long status;
    std::function<void(const std::string&)> checkText;
  };
  const auto empty = [](const std::string& text) { EXPECT_EQ(text, ""); };
  const Case cases[] = {
      {"connection refused", refused, CaFile(), true, 0, empty},
      {"certificate from an unknown CA", server_.BaseUrl() + "api/user/test-connection",
       std::nullopt, true, 0, empty},
      {"CA file missing", server_.BaseUrl() + "api/user/test-connection",
       (server_.Folder() / "none.pem").string(), true, 0, empty},
      {"certificate for another name", localhost, CaFile(), true, 0, empty},
      {"unknown endpoint", server_.BaseUrl() + "api/nothing", CaFile(), false, 404,
       [](const std::string& text) {
         EXPECT_NE(text.find("no such endpoint"), std::string::npos);
       }},
      {"refused request", server_.BaseUrl() + "api/setrecord", CaFile(), false, 400,
       [](const std::string& text) { EXPECT_NE(text.find("par2"), std::string::npos); }},
      {"server error", scripted.Url("/status/500"), CaFile(), false, 500,
       [](const std::string& text) { EXPECT_EQ(text, "boom"); }},
      {"body that is not JSON", scripted.Url("/not-json"), CaFile(), false, 200,
       [](const std::string& text) {
         EXPECT_EQ(text, "<html>hello</html>");
         EXPECT_THROW(ReadRecordResponse(text), WireFormatError);
       }},
      {"body at the limit", scripted.Url("/size/limit"), CaFile(), false, 200,
       [](const std::string& text) { EXPECT_EQ(text.size(), CurlHttpClient::kMaxResponseBytes); }},
      {"body over the limit", scripted.Url("/size/over"), CaFile(), true, 0, empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurlHttpClient client(c.caFile);
    const auto request = client.Post(c.url, RecordRequest("device", std::nullopt), kJsonHeader);
    ASSERT_TRUE(RunFramesUntilDone(client, *request));
    EXPECT_EQ(request->IsNetworkError(), c.networkError) << request->ErrorMessage();
    EXPECT_EQ(request->IsHttpError(), !c.networkError && c.status >= 400);
    EXPECT_EQ(request->StatusCode(), c.status);
    EXPECT_EQ(request->ErrorMessage().empty(), !c.networkError) << request->ErrorMessage();
    c.checkText(request->ResponseText());
  }
}

TEST_F(CurlHttpClientTest, AServerThatNeverAnswersLeavesTheRequestPendingUntilCancelled) {
  const SilentServer silent;
  auto request = client_.Post("https://127.0.0.1:" + std::to_string(silent.Port()) + "/",
                              RecordRequest("device", "1"), kJsonHeader);
  for (int frame = 0; frame < 200; ++frame) {
    client_.Poll();
    ASSERT_FALSE(request->IsDone());
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(client_.TransfersInFlight(), 1);
  request.reset();
  EXPECT_TRUE(silent.PeerClosesConnection());
  // The worker lets go of the transfer as it closes the connection.
  for (int wait = 0; wait < 1000 && client_.TransfersInFlight() != 0; ++wait) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(client_.TransfersInFlight(), 0);
  client_.Poll();
  // The worker goes on serving other requests.
  EXPECT_EQ(Exchange("api/setrecord", RecordRequest("after", "5")).user.Record, 5);
  EXPECT_EQ(client_.TransfersInFlight(), 0);
}

TEST_F(CurlHttpClientTest, ARequestMayOutliveItsClient) {
  const SilentServer silent;
  auto client = std::make_unique<CurlHttpClient>(CaFile());
  auto request =
      client->Post("https://127.0.0.1:" + std::to_string(silent.Port()) + "/", "{}", kJsonHeader);
  // Time for the worker to connect.
  for (int frame = 0; frame < 200; ++frame) {
    client->Poll();
    std::this_thread::sleep_for(1ms);
  }
  client.reset();
  EXPECT_FALSE(request->IsDone());
  request.reset();
  EXPECT_TRUE(silent.PeerClosesConnection());
}

TEST_F(CurlHttpClientTest, KeepsManyRequestsInFlightApart) {
  std::vector<std::unique_ptr<HttpRequest>> requests;
  for (int i = 0; i < 12; ++i) {
    requests.push_back(client_.Post(
        server_.BaseUrl() + "api/setrecord",
        RecordRequest("device-" + std::to_string(i), std::to_string(i * 10)), kJsonHeader));
  }
  // One is dropped at once; the others must still finish.
  requests[5].reset();
  for (int i = 0; i < 12; ++i) {
    if (i == 5) continue;
    ASSERT_TRUE(RunFramesUntilDone(client_, *requests[i]));
    const RecordResponse response = ReadRecordResponse(requests[i]->ResponseText());
    EXPECT_EQ(response.user.DeviceId, "device-" + std::to_string(i));
    EXPECT_EQ(response.user.Record, i * 10);
  }
}

}  // namespace
}  // namespace sky
