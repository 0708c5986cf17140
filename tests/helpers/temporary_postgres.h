#pragma once
// A real PostgreSQL server of the test process's own: a new cluster in a temporary folder,
// listening on a free port of 127.0.0.1 only, stopped and removed when the process ends.
// As root it runs as the postgres user, since PostgreSQL refuses to run as root.

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "helpers/temp_dir.h"
#include "helpers/test_servers.h"

namespace sky::test {

class TemporaryPostgres {
 public:
  // The process's server, started on first use; nullptr when PostgreSQL cannot run here,
  // and `reason` says why.
  static TemporaryPostgres* Shared(std::string& reason) {
    static std::string whyNot;
    static const std::unique_ptr<TemporaryPostgres> shared = Start(whyNot);
    reason = whyNot;
    return shared.get();
  }

  ~TemporaryPostgres() {
    if (port_ != 0) RunAsOwner(Tool("pg_ctl") + " -D " + Data() + " -m immediate -w stop");
  }
  TemporaryPostgres(const TemporaryPostgres&) = delete;
  TemporaryPostgres& operator=(const TemporaryPostgres&) = delete;

  // A new, empty database on the server, as a libpq URI.
  std::string NewDatabase() {
    const std::string name = "records_" + std::to_string(++databases_);
    PGconn* admin = PQconnectdb(Uri("postgres").c_str());
    PGresult* created = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(created) == PGRES_COMMAND_OK;
    const std::string error = PQerrorMessage(admin);
    PQclear(created);
    PQfinish(admin);
    if (!ok) throw std::runtime_error("cannot create a database: " + error);
    return Uri(name);
  }

  std::string Uri(const std::string& database) const {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + database;
  }

 private:
  explicit TemporaryPostgres(std::filesystem::path bin) : bin_(std::move(bin)) {}

  static std::unique_ptr<TemporaryPostgres> Start(std::string& reason) {
    const auto bin = FindBin();
    if (!bin) {
      reason = "PostgreSQL is not installed (Debian package postgresql: initdb, pg_ctl)";
      return nullptr;
    }
    auto server = std::unique_ptr<TemporaryPostgres>(new TemporaryPostgres(*bin));
    if (geteuid() == 0) {
      server->asUser_ = "runuser -u postgres -- ";
      std::filesystem::permissions(server->folder_.path(), std::filesystem::perms::all);
      if (!Shell("chown postgres " + server->folder_.path().string())) {
        reason = "cannot hand the folder to the postgres user";
        return nullptr;
      }
    }
    server->port_ = ClosedPort();
    const std::string options = "-p " + std::to_string(server->port_) + " -k " +
                                server->folder_.path().string() +
                                " -c listen_addresses=127.0.0.1 -c fsync=off"
                                " -c shared_buffers=16MB -c max_connections=60";
    if (!server->RunAsOwner(server->Tool("initdb") + " -D " + server->Data() +
                            " -A trust -U postgres -E UTF8 --no-sync") ||
        !server->RunAsOwner(server->Tool("pg_ctl") + " -D " + server->Data() + " -l " +
                            (server->folder_.path() / "server.log").string() + " -o '" + options +
                            "' -w start")) {
      reason = "PostgreSQL did not start; see the output above";
      server->port_ = 0;
      return nullptr;
    }
    return server;
  }

  // The newest installed version's programs.
  static std::optional<std::filesystem::path> FindBin() {
    std::error_code error;
    std::vector<std::filesystem::path> found;
    for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
      if (std::filesystem::exists(version.path() / "bin" / "initdb")) {
        found.push_back(version.path() / "bin");
      }
    }
    if (found.empty()) return std::nullopt;
    return *std::max_element(found.begin(), found.end());
  }

  static bool Shell(const std::string& command) {
    return std::system((command + " >/dev/null").c_str()) == 0;
  }
  bool RunAsOwner(const std::string& command) const { return Shell(asUser_ + command); }
  std::string Tool(const std::string& name) const { return (bin_ / name).string(); }
  std::string Data() const { return (folder_.path() / "data").string(); }

  std::filesystem::path bin_;
  TempDir folder_;
  std::string asUser_;
  int port_ = 0;
  int databases_ = 0;
};

}  // namespace sky::test
