/*
 * Checks that MoveAside renames a database file together with its -wal and -shm companions, under
 * a name stamped with the local time it is given, and that it returns the new path, or an empty
 * path with the error set.
 */
#include "platform/sqlite/move_aside.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "helpers/file_bytes.h"
#include "helpers/temp_dir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

// mktime reads the fields as local time, and tm_isdst = -1 lets it work out daylight saving
// itself. Years count from 1900 and months from 0, so 2026 and 12 are stored as 126 and 11.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute,
                                                int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

TEST(MoveAsideTest, MovesCompanionsAndNeverOverwritesAnEarlierCopy) {
  test::TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  const auto now = LocalTime(2026, 12, 22, 23, 59, 59);
  const fs::path first = dir.path() / "prefs.db.unreadable-20261222-235959";
  WriteFileBytes(file, "first");
  WriteFileBytes(dir.path() / "prefs.db-wal", "first log");
  WriteFileBytes(dir.path() / "prefs.db-shm", "first index");

  std::error_code error;
  EXPECT_EQ(MoveAside(file, now, error), first);
  EXPECT_FALSE(error);
  // This file is moved with the same time as the first, so its stamped name is already taken and
  // it must get the ending -2.
  WriteFileBytes(file, "second");
  EXPECT_EQ(MoveAside(file, now, error), fs::path(first.string() + "-2"));
  EXPECT_FALSE(error);

  EXPECT_EQ(ReadFileBytes(first), "first");
  EXPECT_EQ(ReadFileBytes(first.string() + "-wal"), "first log");
  EXPECT_EQ(ReadFileBytes(first.string() + "-shm"), "first index");
  EXPECT_EQ(ReadFileBytes(first.string() + "-2"), "second");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.db-wal"));
}

TEST(MoveAsideTest, ReportsAFileThatCannotBeMoved) {
  test::TempDir dir;
  std::error_code error;
  EXPECT_EQ(MoveAside(dir.path() / "absent.db", std::chrono::system_clock::now(), error),
            fs::path());
  EXPECT_TRUE(error);
}

}  // namespace
}  // namespace sky
