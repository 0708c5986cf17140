// skylanes_record_server: the reference record server, for the integration tests and for
// anyone who wants the game's whole record loop on one machine or behind a reverse proxy.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <exception>
#include <iostream>
#include <mutex>

#include "record_server/local_certificates.h"
#include "record_server/record_server.h"

namespace {

// Serves until SIGINT or SIGTERM, then lets the requests in flight finish. The signals are
// blocked before the server's threads start, so they inherit the mask and only this thread
// receives them.
int Serve(const sky::RecordServerOptions& options) {
  // Every open connection is a descriptor: allow as many as the system lets this user.
  rlimit descriptors{};
  // Raises the soft limit to the hard one, which needs no privilege. A failure is ignored, and the
  // server then runs with the limit it was given.
  if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0) {
    descriptors.rlim_cur = descriptors.rlim_max;
    setrlimit(RLIMIT_NOFILE, &descriptors);
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  {
    // The inner block destroys the server at its closing brace, so "Stopped" is printed only once
    // that is done.
    const sky::RecordServer server(options);
    // Prints the server's own port, since options.port may be 0. std::endl flushes, so a program
    // reading this through a pipe can learn the port at once.
    std::cout << "Listening on " << (server.IsHttps() ? "https" : "http") << "://" << options.host
              << ":" << server.Port() << "/" << std::endl;
    int received = 0;
    // Both signals stay blocked after this returns, so a second Ctrl-C does not cut the shutdown
    // short.
    sigwait(&signals, &received);
    std::cout << "Stopping: finishing the requests in flight" << std::endl;
  }
  std::cout << "Stopped" << std::endl;
  return 0;
}

// The sink may be called from several threads, and the lock keeps their lines whole. The mutex is
// held by shared_ptr because a std::function must be copyable, and all copies have to lock the
// same one.
sky::AccessLogSink StandardOutputLog() {
  auto mutex = std::make_shared<std::mutex>();
  return [mutex](const std::string& line) {
    const std::lock_guard lock(*mutex);
    std::cout << line << '\n' << std::flush;
  };
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Sky Lanes reference record server"};
  sky::RecordServerOptions options;
  std::string certificateFile;
  std::string keyFile;
  std::string certificateFolder;
  std::string webRoot;
  bool accessLog = false;
  app.add_option("--db", options.database,
                 "SQLite file that keeps the records, or a postgresql:// URI");
  app.add_option("--db-connections", options.databaseConnections,
                 "Connections to a PostgreSQL database")
      ->check(CLI::Range(1, 1000));
  app.add_option("--port", options.port, "Port to listen on; 0 picks a free one")
      ->check(CLI::Range(0, 65535));
  auto* cert = app.add_option("--cert", certificateFile, "Server certificate (PEM) for HTTPS");
  auto* key = app.add_option("--key", keyFile, "Server private key (PEM) for HTTPS");
  // Needed in both directions: either option without the other is a usage error, so testing
  // certificateFile alone is enough further down.
  cert->needs(key);
  key->needs(cert);
  app.add_option("--bind", options.host, "Address to listen on (HTTPS only)");
  app.add_option("--threads", options.workerThreads, "Threads that answer requests")
      ->check(CLI::Range(1, 1024));
  app.add_option("--rate", options.requestsPerSecond,
                 "Requests per second allowed to one client address; 0: no limit")
      ->check(CLI::Range(0.0, 1e9));
  app.add_option("--burst", options.requestBurst, "Requests one client address may burst")
      ->check(CLI::Range(1.0, 1e9));
  app.add_flag("--behind-proxy", options.behindProxy,
               "A reverse proxy on this machine: clients are named by X-Forwarded-For");
  app.add_flag("--access-log", accessLog, "Write a JSON line per request to standard output");
  app.add_option("--web", webRoot, "Serve this folder as a static site beside the API")
      ->check(CLI::ExistingDirectory);
  app.add_option("--allow-origin", options.allowedOrigins,
                 "An origin whose pages may call the API (repeat for more)");
  auto* make = app.add_option("--make-certificates", certificateFolder,
                              "Write a new local CA and a certificate for 127.0.0.1 into this "
                              "folder, then exit")
                   ->check(CLI::ExistingDirectory);
  make->excludes(cert)->excludes(key);
  CLI11_PARSE(app, argc, argv);

  try {
    // Comes before the check for --db because making certificates needs no database. An empty
    // folder means the option was not given.
    if (!certificateFolder.empty()) {
      const auto files = sky::MakeLocalCertificates(certificateFolder);
      std::cout << "CA " << files.caCertificate.string() << "\ncertificate "
                << files.serverCertificate.string() << "\nkey " << files.serverKey.string()
                << std::endl;
      return 0;
    }
    // Not marked required() on the option, as that would also demand it with --make-certificates.
    // Thrown as a CLI error, it is reported like any other usage mistake.
    if (options.database.empty()) throw CLI::RequiredError("--db");
    if (!certificateFile.empty()) {
      options.certificateFile = certificateFile;
      options.keyFile = keyFile;
    }
    // Left unset when the option is absent, rather than set to an empty path.
    if (!webRoot.empty()) options.webRoot = webRoot;
    if (accessLog) options.accessLog = StandardOutputLog();
    return Serve(options);
  } catch (const CLI::Error& error) {
    // CLI::Error derives from std::exception, so its handler has to come first. app.exit prints
    // the message and returns the exit code that belongs to the error.
    return app.exit(error);
  } catch (const std::exception& error) {
    // Reached by failures while making certificates or starting the server, such as a port already
    // in use.
    std::cerr << "skylanes_record_server: " << error.what() << std::endl;
    return 1;
  }
}
