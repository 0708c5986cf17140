// skylanes_record_server: the reference record server, for the integration tests and for
// anyone who wants the game's whole record loop on one machine.
#include <CLI/CLI.hpp>
#include <csignal>
#include <exception>
#include <iostream>

#include "record_server/local_certificates.h"
#include "record_server/record_server.h"

namespace {

// Serves until SIGINT or SIGTERM. The signals are blocked before the server's threads
// start, so they inherit the mask and only this thread receives them.
int Serve(const sky::RecordServerOptions& options) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  const sky::RecordServer server(options);
  std::cout << "Listening on " << (server.IsHttps() ? "https" : "http") << "://" << options.host
            << ":" << server.Port() << "/" << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Sky Lanes reference record server"};
  sky::RecordServerOptions options;
  std::string certificateFile;
  std::string keyFile;
  std::string certificateFolder;
  app.add_option("--db", options.database, "SQLite file that keeps the records");
  app.add_option("--port", options.port, "Port to listen on; 0 picks a free one")
      ->check(CLI::Range(0, 65535));
  auto* cert = app.add_option("--cert", certificateFile, "Server certificate (PEM) for HTTPS");
  auto* key = app.add_option("--key", keyFile, "Server private key (PEM) for HTTPS");
  cert->needs(key);
  key->needs(cert);
  app.add_option("--bind", options.host, "Address to listen on (HTTPS only)");
  auto* make = app.add_option("--make-certificates", certificateFolder,
                              "Write a new local CA and a certificate for 127.0.0.1 into this "
                              "folder, then exit")
                   ->check(CLI::ExistingDirectory);
  make->excludes(cert)->excludes(key);
  CLI11_PARSE(app, argc, argv);

  try {
    if (!certificateFolder.empty()) {
      const auto files = sky::MakeLocalCertificates(certificateFolder);
      std::cout << "CA " << files.caCertificate.string() << "\ncertificate "
                << files.serverCertificate.string() << "\nkey " << files.serverKey.string()
                << std::endl;
      return 0;
    }
    if (options.database.empty()) throw CLI::RequiredError("--db");
    if (!certificateFile.empty()) {
      options.certificateFile = certificateFile;
      options.keyFile = keyFile;
    }
    return Serve(options);
  } catch (const CLI::Error& error) {
    return app.exit(error);
  } catch (const std::exception& error) {
    std::cerr << "skylanes_record_server: " << error.what() << std::endl;
    return 1;
  }
}
