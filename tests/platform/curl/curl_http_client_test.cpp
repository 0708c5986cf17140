#include "platform/curl/curl_http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "helpers/local_https_record_server.h"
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

// A TCP port on 127.0.0.1 that listens and never accepts: the TLS handshake never ends.
class SilentServer {
 public:
  SilentServer() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(socket_, 4) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot listen");
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { close(socket_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int Port() const { return port_; }

  // Accepts the waiting connection and reads until the peer closes it; false if it is
  // still open after five seconds.
  bool PeerClosesConnection() const {
    pollfd waiting{socket_, POLLIN, 0};
    if (poll(&waiting, 1, 5000) != 1) return false;
    const int connection = accept(socket_, nullptr, nullptr);
    bool closed = false;
    pollfd readable{connection, POLLIN, 0};
    while (!closed && poll(&readable, 1, 5000) == 1) {
      char buffer[4096];
      closed = recv(connection, buffer, sizeof buffer, 0) <= 0;
    }
    close(connection);
    return closed;
  }

 private:
  int socket_;
  int port_ = 0;
};

int ClosedPort() {
  const SilentServer once;
  return once.Port();
}

// HTTPS answers that the reference server never gives.
class ScriptedHttpsServer {
 public:
  explicit ScriptedHttpsServer(const LocalCertificateFiles& certificates)
      : server_(certificates.serverCertificate.c_str(), certificates.serverKey.c_str()) {
    // Closes each connection after its answer, so stopping never waits on an idle one.
    server_.set_keep_alive_max_count(1);
    server_.Post("/status/500", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("boom", "text/plain");
    });
    server_.Post("/not-json", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html>hello</html>", "text/html");
    });
    server_.Post("/size/limit", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(CurlHttpClient::kMaxResponseBytes, 'x'), "text/plain");
    });
    server_.Post("/size/over", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(CurlHttpClient::kMaxResponseBytes + 1, 'x'), "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.get_header_value("Content-Type") + "\n" + request.body,
                           "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~ScriptedHttpsServer() {
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
};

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
  request.reset();
  EXPECT_TRUE(silent.PeerClosesConnection());
  client_.Poll();
  // The worker goes on serving other requests.
  EXPECT_EQ(Exchange("api/setrecord", RecordRequest("after", "5")).user.Record, 5);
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
