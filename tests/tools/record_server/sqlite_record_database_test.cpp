#include "record_server/sqlite_record_database.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "helpers/temp_dir.h"

namespace sky {
namespace {

// Every write lands in the WAL first; only checkpoints bring it back into the file and let
// the WAL start over. Without them these writes make 50 MB of WAL (18 GB at a million
// posts).
TEST(SqliteRecordDatabase, TheJournalIsCheckpointedAsPostsComeIn) {
  test::TempDir folder;
  const std::filesystem::path file = folder.path() / "records.db";
  const auto database = OpenSqliteRecordDatabase(file.string());
  for (int i = 0; i < 3000; ++i) {
    const std::string device = "device-" + std::to_string(i);
    database->KeepHigher(device, i);
    ASSERT_TRUE(database->Find(device).has_value());
  }
  const std::filesystem::path journal = file.string() + "-wal";
  EXPECT_LT(std::filesystem::file_size(journal), 8u << 20);
}

}  // namespace
}  // namespace sky
