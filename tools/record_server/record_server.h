#pragma once
// A small reference record server: the game's record upload, record query and connection
// test, each answered with the response envelope the game reads. HTTPS with a certificate
// and key; plain HTTP only on the loopback address.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "record_server/record_store.h"

namespace httplib {
class Server;
}

namespace sky {

struct RecordServerOptions {
  std::string database;
  // HTTPS when both are given.
  std::optional<std::string> certificateFile;
  std::optional<std::string> keyFile;
  // Plain HTTP accepts only the loopback address.
  std::string host = "127.0.0.1";
  // 0 picks a free port.
  int port = 0;
};

class RecordServer {
 public:
  static constexpr size_t kMaxBodyBytes = 64 * 1024;

  // Opens the database, binds and serves on a thread of its own until destroyed. Throws
  // std::runtime_error or std::invalid_argument when it cannot.
  explicit RecordServer(const RecordServerOptions& options);
  ~RecordServer();
  RecordServer(const RecordServer&) = delete;
  RecordServer& operator=(const RecordServer&) = delete;

  int Port() const { return port_; }
  bool IsHttps() const { return https_; }

 private:
  void Route();

  RecordStore store_;
  std::unique_ptr<httplib::Server> server_;
  bool https_ = false;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace sky
