#pragma once
// An HTTP/1.1 server, over TLS or plain TCP, that stays responsive however its clients
// behave. One thread reads and writes every connection without blocking; a pool of worker
// threads runs the handler on complete requests only. Every request has a deadline for the
// whole of it, from its first byte (or the connection's start) to its last, and its head and
// body are capped, so a slow or endless client costs one idle socket, not a thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "record_server/http_message.h"
#include "record_server/request_parser.h"

struct ssl_ctx_st;

namespace sky {

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  // 0 picks a free port.
  int port = 0;
  // TLS when both are given.
  std::optional<std::string> certificateFile;
  std::optional<std::string> keyFile;
  RequestLimits limits;
  // From a connection's start, or a request's first byte, to the request's last byte; also
  // the time a client has to read its answer.
  std::chrono::milliseconds requestTimeout{10'000};
  // How long an open connection may wait for its next request.
  std::chrono::milliseconds idleTimeout{5'000};
  size_t maxConnections = 10'000;
  // Take the client's address from X-Forwarded-For when the peer is a proxy on loopback.
  bool trustProxy = false;
  int workerThreads = 8;
};

using RequestHandler = std::function<ServerResponse(const ServerRequest&)>;
// The answer to a request refused before it reached the handler (too large, malformed).
using RefusalHandler = std::function<ServerResponse(const ServerRequest& partial, int status,
                                                    const std::string& message)>;

class HttpServer {
 public:
  // Binds and starts serving. Throws std::runtime_error when it cannot.
  HttpServer(const HttpServerOptions& options, RequestHandler handler, RefusalHandler refusal);
  // Stops as Stop() does.
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int Port() const { return port_; }
  bool IsHttps() const { return tls_ != nullptr; }
  // Stops accepting, lets the requests already read finish and be answered, closes idle
  // connections, and returns once every connection is gone (bounded by the deadlines).
  void Stop();

 private:
  struct Connection;
  struct Completion {
    uint64_t connection;
    std::string wire;
    bool keepAlive;
  };
  using Clock = std::chrono::steady_clock;

  void Bind(const HttpServerOptions& options);
  void Loop();
  void Accept();
  void OnEvent(Connection& connection);
  void Handshake(Connection& connection);
  void Read(Connection& connection);
  void AfterRead(Connection& connection);
  void Dispatch(Connection& connection);
  void Refuse(Connection& connection, int status, const std::string& message);
  void StartWriting(Connection& connection, std::string wire, bool keepAlive);
  void Write(Connection& connection);
  void AfterWrite(Connection& connection);
  void Linger(Connection& connection);
  void Discard(Connection& connection);
  void Watch(Connection& connection, uint32_t events);
  void Close(Connection& connection);
  void TakeCompletions();
  void ExpireDeadlines();
  void BeginStopping();
  void Work();
  ServerResponse Answer(const ServerRequest& request) const;

  const HttpServerOptions options_;
  const size_t maxConnections_;
  const RequestHandler handler_;
  const RefusalHandler refusal_;
  ssl_ctx_st* tls_ = nullptr;
  int listener_ = -1;
  int epoll_ = -1;
  int wake_ = -1;
  int port_ = 0;
  uint64_t nextId_ = 2;
  std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections_;
  bool draining_ = false;
  Clock::time_point lastSweep_;

  std::atomic<bool> stopRequested_ = false;
  std::mutex mutex_;
  std::condition_variable workReady_;
  std::deque<std::pair<uint64_t, ServerRequest>> work_;
  std::vector<Completion> completions_;
  bool workersStop_ = false;
  std::vector<std::thread> workers_;
  std::thread loop_;
};

}  // namespace sky
