#pragma once
// Certificates for running the record server and the game on one machine: a new private
// CA and a server certificate it signs for one IP address. The game trusts the CA through
// its extra CA file setting; nothing is added to the system's trust store.

#include <filesystem>
#include <string>

namespace sky {

struct LocalCertificateFiles {
  std::filesystem::path caCertificate;
  std::filesystem::path serverCertificate;
  // Readable by the owner only.
  std::filesystem::path serverKey;
};

// Writes ca.pem, server.pem and server-key.pem into `folder`, which must exist. Throws
// std::runtime_error when OpenSSL or the file system fails.
LocalCertificateFiles MakeLocalCertificates(const std::filesystem::path& folder,
                                            const std::string& ipAddress = "127.0.0.1");

}  // namespace sky
