#pragma once
// Servers on 127.0.0.1 that misbehave on purpose: one that never answers, and an HTTPS one
// with answers the reference record server never gives.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/curl/curl_http_client.h"
#include "record_server/local_certificates.h"

namespace sky::test {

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

inline int ClosedPort() {
  const SilentServer once;
  return once.Port();
}

// HTTPS answers that the reference server never gives; the failing ones also under any
// path below theirs, so a client's base URL can point at them.
class ScriptedHttpsServer {
 public:
  explicit ScriptedHttpsServer(const LocalCertificateFiles& certificates)
      : server_(certificates.serverCertificate.c_str(), certificates.serverKey.c_str()) {
    // Closes each connection after its answer, so stopping never waits on an idle one.
    server_.set_keep_alive_max_count(1);
    server_.Post(R"(/status/500(/.*)?)", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("boom", "text/plain");
    });
    server_.Post(R"(/not-json(/.*)?)", [](const httplib::Request&, httplib::Response& response) {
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
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

}  // namespace sky::test
