/*
 * Builds a throwaway CA and a server certificate signed by it, then writes them out as PEM files.
 * Both certificates take the same path: NewCertificate fills in the common fields, AddExtension
 * adds what sets the two roles apart, and Sign comes last because the signature covers everything
 * before it. The CA must be complete before the server certificate is built, since that copies its
 * issuer name and key identifier from it. Every OpenSSL or file failure goes through Check and
 * ends in an exception, while unique_ptrs release the OpenSSL objects.
 */
#include "record_server/local_certificates.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace sky {
namespace {

// One deleter for all the OpenSSL types here; the pointer's type picks the matching free function.
struct Free {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  void operator()(X509* certificate) const { X509_free(certificate); }
  void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Certificate = std::unique_ptr<X509, Free>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("cannot make certificates: ") + what);
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key generation");
  return key;
}

// The context lets OpenSSL work out values such as "hash" and "keyid" from the subject's and the
// issuer's certificates, so the fields those need must be set already. X509_add_ext stores a copy,
// so the local extension is still freed here.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  std::unique_ptr<X509_EXTENSION, Free> extension(
      X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  Check(extension != nullptr && X509_add_ext(certificate, extension.get(), -1) == 1, value);
}

// Valid from an hour ago, so a clock a little behind still accepts it, for ten years.
Certificate NewCertificate(const char* commonName, EVP_PKEY* key, X509* issuer) {
  Certificate certificate(X509_new());
  Check(certificate != nullptr, "certificate");
  X509* cert = certificate.get();
  // Versions count from zero: 2 means X.509 v3, the one that allows extensions.
  Check(X509_set_version(cert, 2) == 1, "version");
  // Every run's CA has the same name, so random 64-bit serials are what tell apart the
  // certificates issued under it.
  std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_new(), &BN_free);
  Check(serial && BN_rand(serial.get(), 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
            BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert)) != nullptr,
        "serial number");
  Check(X509_gmtime_adj(X509_getm_notBefore(cert), -3600) != nullptr &&
            X509_gmtime_adj(X509_getm_notAfter(cert), 10L * 365 * 24 * 3600) != nullptr,
        "validity");
  X509_NAME* name = X509_get_subject_name(cert);
  Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                                   0) == 1,
        "subject");
  // Without an issuer the certificate names itself, as a root does; the subject must be set before
  // this.
  Check(X509_set_issuer_name(cert, X509_get_subject_name(issuer ? issuer : cert)) == 1, "issuer");
  Check(X509_set_pubkey(cert, key) == 1, "public key");
  // The hash is taken over the public key, so this has to follow X509_set_pubkey.
  AddExtension(cert, issuer ? issuer : cert, NID_subject_key_identifier, "hash");
  return certificate;
}

// X509_sign returns the signature's size, not 1, on success. Anything changed in the certificate
// afterwards would make the signature invalid.
void Sign(X509* certificate, EVP_PKEY* issuerKey) {
  Check(X509_sign(certificate, issuerKey, EVP_sha256()) > 0, "signature");
}

// Written to a new file beside `path` and renamed over it: O_EXCL and O_NOFOLLOW make sure
// it is a file of ours, never one reached through a planted symlink, and fchmod sets the
// mode whatever the umask. The rename replaces whatever was at `path` (a symlink itself,
// not its target), so the key is never readable by others, even briefly.
template <typename Write>
void WriteFile(const std::filesystem::path& path, mode_t mode, const char* what, Write write) {
  // In the same folder as the target, so the rename stays within one file system and swaps the
  // file in one step.
  const std::filesystem::path temporary = path.string() + ".new";
  // Left by a run that died; a symlink there is removed, not followed.
  unlink(temporary.c_str());
  const int descriptor =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  Check(descriptor >= 0, what);
  const std::unique_ptr<BIO, Free> file(BIO_new_fd(descriptor, BIO_CLOSE));
  // BIO_CLOSE gives the descriptor to the BIO, so it is closed by hand only when no BIO was made.
  if (file == nullptr) close(descriptor);
  // fsync comes before the rename, so the final name doesn't point at contents that have not
  // reached the disk.
  const bool written = file != nullptr && fchmod(descriptor, mode) == 0 && write(file.get()) &&
                       BIO_flush(file.get()) == 1 && fsync(descriptor) == 0;
  // On failure the temporary file goes and whatever was at `path` stays as it was.
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    Check(false, what);
  }
}

void WriteCertificate(const std::filesystem::path& path, X509* certificate) {
  WriteFile(path, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH, "certificate file",
            [&](BIO* file) { return PEM_write_bio_X509(file, certificate) == 1; });
}

// The PEM is written without a passphrase, so the owner-only mode is what protects the key.
void WriteKey(const std::filesystem::path& path, EVP_PKEY* key) {
  WriteFile(path, S_IRUSR | S_IWUSR, "key file", [&](BIO* file) {
    return PEM_write_bio_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  });
}

}  // namespace

LocalCertificateFiles MakeLocalCertificates(const std::filesystem::path& folder,
                                            const std::string& ipAddress) {
  // The CA's key lives only in memory and is gone on return: nothing more can be signed with it,
  // and each call makes a new CA that clients have to be given.
  const Key caKey = NewKey();
  const Certificate ca = NewCertificate("Sky Lanes local record server CA", caKey.get(), nullptr);
  // pathlen:0 lets this CA sign server certificates but no further CAs.
  AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
  AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  Sign(ca.get(), caKey.get());

  const Key serverKey = NewKey();
  const Certificate server = NewCertificate(ipAddress.c_str(), serverKey.get(), ca.get());
  AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
  AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
  AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  // Clients that connect by IP address match it against this entry; it needs the "IP:" type, as a
  // DNS entry would not match.
  AddExtension(server.get(), ca.get(), NID_subject_alt_name, ("IP:" + ipAddress).c_str());
  Sign(server.get(), caKey.get());

  const LocalCertificateFiles files{folder / "ca.pem", folder / "server.pem",
                                    folder / "server-key.pem"};
  WriteCertificate(files.caCertificate, ca.get());
  WriteCertificate(files.serverCertificate, server.get());
  WriteKey(files.serverKey, serverKey.get());
  return files;
}

}  // namespace sky
