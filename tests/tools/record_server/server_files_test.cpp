// The files the record server writes: the key only its owner can read, whatever was at its
// path before, and the records likewise.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "helpers/file_bytes.h"
#include "helpers/temp_dir.h"
#include "record_server/local_certificates.h"
#include "record_server/record_database.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

void WriteText(const fs::path& path, const std::string& text, fs::perms mode) {
  test::WriteFileBytes(path, text);
  fs::permissions(path, mode);
}

TEST(ServerFiles, CertificatesReplaceSymlinksAndOpenFilesInsteadOfWritingThroughThem) {
  test::TempDir outside;
  test::TempDir folder;
  const fs::path victim = outside.path() / "victim";
  WriteText(victim, "not yours",
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  fs::create_symlink(victim, folder.path() / "server-key.pem");
  WriteText(folder.path() / "ca.pem", "old", fs::perms::all);
  // A symlink left where the new file is first written goes too.
  fs::create_symlink(victim, folder.path() / "server.pem.new");

  const LocalCertificateFiles files = MakeLocalCertificates(folder.path());

  EXPECT_EQ(test::ReadFileBytes(victim), "not yours");
  EXPECT_EQ(ModeOf(victim), 0644u);
  EXPECT_FALSE(fs::is_symlink(files.serverKey));
  EXPECT_EQ(ModeOf(files.serverKey), 0600u);
  EXPECT_EQ(ModeOf(files.caCertificate), 0644u);
  EXPECT_EQ(ModeOf(files.serverCertificate), 0644u);
  EXPECT_TRUE(test::ReadFileBytes(files.serverKey).starts_with("-----BEGIN PRIVATE KEY-----"));
  EXPECT_FALSE(fs::exists(folder.path() / "server.pem.new"));
}

TEST(ServerFiles, TheRecordsFileIsTheOwnersOnly) {
  test::TempDir folder;
  const fs::path fresh = folder.path() / "fresh.db";
  const fs::path old = folder.path() / "old.db";
  WriteText(old, "", fs::perms::all);
  for (const fs::path& path : {fresh, old}) {
    SCOPED_TRACE(path);
    OpenRecordDatabase(path.string(), 1)->KeepHigher("device", 1);
    EXPECT_EQ(ModeOf(path), 0600u);
  }
}

}  // namespace
}  // namespace sky
