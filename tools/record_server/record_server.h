#pragma once
// A small reference record server: the game's record upload, record query and connection
// test, each answered with the response envelope the game reads, a health endpoint, and
// optionally a static web site from the same origin. HTTPS with a certificate and key;
// plain HTTP only on the loopback address.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "record_server/access_log.h"
#include "record_server/http_server.h"
#include "record_server/rate_limiter.h"
#include "record_server/record_store.h"
#include "record_server/static_site.h"

namespace sky {

struct RecordServerOptions {
  // A SQLite file, or a "postgresql://..." URI.
  std::string database;
  // Connections to a PostgreSQL database.
  int databaseConnections = 8;
  // HTTPS when both are given.
  std::optional<std::string> certificateFile;
  std::optional<std::string> keyFile;
  // Plain HTTP accepts only the loopback address.
  std::string host = "127.0.0.1";
  // 0 picks a free port.
  int port = 0;
  int workerThreads = 8;
  std::chrono::milliseconds requestTimeout{10'000};
  std::chrono::milliseconds idleTimeout{5'000};
  // Behind a reverse proxy on this machine: the client address (for the rate limit and the
  // log) is the one the proxy puts last in X-Forwarded-For.
  bool behindProxy = false;
  // Per client address; 0: no limit.
  double requestsPerSecond = 0;
  double requestBurst = 20;
  // None: no access log.
  AccessLogSink accessLog;
  // A folder served as a static site beside the API.
  std::optional<std::filesystem::path> webRoot;
  // Origins whose pages elsewhere may call the API (CORS).
  std::vector<std::string> allowedOrigins;
};

class RecordServer {
 public:
  static constexpr size_t kMaxBodyBytes = 64 * 1024;

  // Opens the database, binds and serves on threads of its own until destroyed. Throws
  // std::runtime_error or std::invalid_argument when it cannot.
  explicit RecordServer(const RecordServerOptions& options);
  // Finishes the requests in flight first.
  ~RecordServer() = default;
  RecordServer(const RecordServer&) = delete;
  RecordServer& operator=(const RecordServer&) = delete;

  int Port() const { return http_->Port(); }
  bool IsHttps() const { return http_->IsHttps(); }

 private:
  struct Answered;

  ServerResponse Handle(const ServerRequest& request);
  Answered Route(const ServerRequest& request);
  Answered CallEndpoint(const std::string& path, const ServerRequest& request);
  ServerResponse Refuse(const ServerRequest& request, int status, const std::string& message);
  void AllowOrigin(const ServerRequest& request, ServerResponse& response) const;
  void Log(const ServerRequest& request, int status, std::chrono::steady_clock::time_point start,
           const std::string& deviceId) const;

  const RecordServerOptions options_;
  RecordStore store_;
  RateLimiter limiter_;
  std::optional<StaticSite> site_;
  // Last: it serves with everything above, and stops before they go.
  std::unique_ptr<HttpServer> http_;
};

}  // namespace sky
