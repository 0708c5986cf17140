#pragma once
// The reference record server over real HTTPS on 127.0.0.1, with a CA and a server
// certificate made for this run only, and its database in a temporary folder (or the
// database given).

#include <string>

#include "helpers/temp_dir.h"
#include "record_server/local_certificates.h"
#include "record_server/record_server.h"

namespace sky::test {

class LocalHttpsRecordServer {
 public:
  explicit LocalHttpsRecordServer(std::string database = "")
      : certificates_(MakeLocalCertificates(folder_.path())),
        database_(database.empty() ? (folder_.path() / "records.db").string() : database),
        server_(Options()) {}

  // Ends in "/", as the game's base URL does.
  std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(Port()) + "/"; }
  int Port() const { return server_.Port(); }
  const LocalCertificateFiles& Certificates() const { return certificates_; }
  const std::filesystem::path& Folder() const { return folder_.path(); }

 private:
  RecordServerOptions Options() const {
    RecordServerOptions options;
    options.database = database_;
    options.certificateFile = certificates_.serverCertificate.string();
    options.keyFile = certificates_.serverKey.string();
    return options;
  }

  TempDir folder_;
  LocalCertificateFiles certificates_;
  std::string database_;
  RecordServer server_;
};

}  // namespace sky::test
