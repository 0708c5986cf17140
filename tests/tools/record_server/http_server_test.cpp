/*
 * Runs a real server on a loopback port and talks to it both through an HTTP client library and
 * through raw connections, which can stall, send endless data or pipeline. The fixture starts the
 * server with a handler and a refusal function, and a probe then shows whether ordinary clients
 * still get answers. The tests cover deadlines, the header cap, an orderly stop and the order of
 * pipelined answers.
 */
#include "record_server/http_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "helpers/raw_connection.h"
#include "helpers/temp_dir.h"
#include "record_server/local_certificates.h"

namespace sky {
namespace {

using namespace std::chrono_literals;
using test::RawConnection;

ServerResponse Text(int status, const std::string& text) {
  ServerResponse response;
  response.status = status;
  response.headers["Content-Type"] = "text/plain";
  response.body = text;
  return response;
}

ServerResponse Refusal(const ServerRequest&, int status, const std::string& message) {
  return Text(status, message);
}

class HttpServerTest : public ::testing::Test {
 protected:
  // The default handler echoes the path, so a body such as "hello /probe" proves which request was
  // answered.
  void Start(
      HttpServerOptions options, RequestHandler handler = [](const ServerRequest& r) {
        return Text(200, "hello " + r.path);
      }) {
    server_ = std::make_unique<HttpServer>(options, std::move(handler), Refusal);
  }

  // Also sets ca_, which switches Probe to TLS from then on. Nothing clears it again within a
  // test.
  HttpServerOptions Tls() {
    const LocalCertificateFiles files = MakeLocalCertificates(folder_.path());
    HttpServerOptions options;
    options.certificateFile = files.serverCertificate.string();
    options.keyFile = files.serverKey.string();
    ca_ = files.caCertificate.string();
    return options;
  }

  // A request from a well-behaved client; fails after two seconds without an answer.
  httplib::Result Probe() {
    std::unique_ptr<httplib::ClientImpl> client;
    if (ca_.empty()) {
      client = std::make_unique<httplib::ClientImpl>("127.0.0.1", server_->Port());
    } else {
      auto tls = std::make_unique<httplib::SSLClient>("127.0.0.1", server_->Port());
      tls->set_ca_cert_path(ca_.c_str());
      tls->enable_server_certificate_verification(true);
      client = std::move(tls);
    }
    client->set_connection_timeout(2s);
    client->set_read_timeout(2s);
    return client->Get("/probe");
  }

  test::TempDir folder_;
  std::string ca_;
  std::unique_ptr<HttpServer> server_;
};

// 200 clients stuck mid-request, over plain TCP (half a head) and over TLS (not even a
// handshake): a well-behaved client is still answered, and the stuck ones are dropped at
// their deadline.
TEST_F(HttpServerTest, SlowClientsDoNotHoldUpOthersAndAreDroppedAtTheirDeadline) {
  // Plain has to come first: once Tls() has filled ca_, Probe would speak TLS to a plain server.
  for (const bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "TLS" : "plain");
    HttpServerOptions options = tls ? Tls() : HttpServerOptions{};
    // With two workers and 200 stalled connections, the probe could not be answered if each
    // connection held a worker while it waited.
    options.workerThreads = 2;
    options.requestTimeout = 1500ms;
    Start(options);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
      // The vector keeps every connection open, so a close seen below comes from the server.
      slow.push_back(std::make_unique<RawConnection>(server_->Port()));
      if (!tls) slow.back()->Send("POST /api/setrecord HTTP/1.1\r\nHost: x\r\n");
    }
    const auto answer = Probe();
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "hello /probe");
    for (const auto& connection : {slow.front().get(), slow.back().get()}) {
      bool closed = false;
      // The wait of 3 seconds leaves room beyond the 1.5 second deadline.
      connection->ReadUntilClosed(3s, closed);
      EXPECT_TRUE(closed);
    }
    // Stops this server before the next round. The assignment in Start builds the new server
    // before it destroys the old one.
    server_.reset();
  }
}

TEST_F(HttpServerTest, AnEndlessHeaderLineIsRefusedAtTheCap) {
  Start({});
  RawConnection endless(server_->Port());
  endless.Send("GET / HTTP/1.1\r\nX-Long: ");
  const std::string line(1024, 'a');
  // Sends up to 1 MiB in pieces of 1 KiB, and stops early when Send fails because the server has
  // already closed.
  for (size_t sent = 0; sent < 1024 * 1024 && endless.Send(line); sent += line.size()) {
  }
  bool closed = false;
  const std::string answer = endless.ReadUntilClosed(2s, closed);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 431 ")) << answer.substr(0, 80);
  EXPECT_TRUE(closed);
}

TEST_F(HttpServerTest, StoppingFinishesTheRequestsInFlightAndClosesIdleOnes) {
  // Atomic because the handler sets it on a server thread while the test thread polls it.
  std::atomic<bool> entered = false;
  Start({}, [&](const ServerRequest&) {
    entered = true;
    std::this_thread::sleep_for(300ms);
    return Text(200, "finished");
  });
  const int port = server_->Port();
  RawConnection idle(port);
  std::string inFlight;
  // Post blocks until the answer arrives, so it needs its own thread while this one stops the
  // server.
  std::thread client([&] {
    httplib::Client http("127.0.0.1", port);
    if (const auto answer = http.Post("/api/setrecord", "{}", "application/json")) {
      inFlight = answer->body;
    }
  });
  while (!entered) std::this_thread::sleep_for(1ms);
  // Reached only after the handler has been entered, so its 300 ms sleep makes it very likely that
  // the stop meets a request in flight.
  server_->Stop();
  // The join must come before inFlight is read, since the client thread writes it without a lock.
  client.join();
  EXPECT_EQ(inFlight, "finished");
  bool closed = false;
  idle.ReadUntilClosed(1s, closed);
  EXPECT_TRUE(closed);
  EXPECT_THROW(RawConnection{port}, std::runtime_error);
}

TEST_F(HttpServerTest, AnswersPipelinedRequestsInOrderOnOneConnection) {
  Start({});
  RawConnection connection(server_->Port());
  // Both requests go out in one send. The second asks for a close, so the read below ends after
  // the last answer instead of running into its timeout.
  connection.Send("GET /one HTTP/1.1\r\n\r\nGET /two HTTP/1.1\r\nConnection: close\r\n\r\n");
  bool closed = false;
  const std::string answers = connection.ReadUntilClosed(2s, closed);
  EXPECT_TRUE(closed);
  const size_t one = answers.find("hello /one");
  const size_t two = answers.find("hello /two");
  ASSERT_NE(one, std::string::npos) << answers;
  ASSERT_NE(two, std::string::npos) << answers;
  EXPECT_LT(one, two);
}

}  // namespace
}  // namespace sky
