#pragma once
// One connection to a preferences database file: table prefs(key TEXT PRIMARY KEY, value
// INTEGER NOT NULL), which other programs read too. Opening checks the whole file and reads
// every row, so a file that cannot be trusted is found at start-up, not in the middle of play.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/sqlite/sqlite_handles.h"

namespace sky {

class PrefsDatabase {
 public:
  using Rows = std::map<std::string, int32_t, std::less<>>;
  using Row = Rows::value_type;

  struct Opened {
    std::unique_ptr<PrefsDatabase> database;  // absent when the file is unusable or read-only
    Rows rows;
    std::string error;      // why the file is unusable
    std::string read_only;  // why a file that was read cannot be written
  };

  // Opens `file`, creating an empty database when it does not exist. A file that can be
  // read but not written (a read-only file or folder, another program's lock) gives its
  // rows and no database. A file that is rejected is left exactly as it was found, so it
  // can be moved aside intact.
  static Opened Open(const std::filesystem::path& file);

  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Stores every row of `changes` in one transaction: all of them or, on failure, none.
  // Returns the reason of a failure, empty on success, which takes no heap memory.
  std::string Write(std::span<const Row* const> changes);

 private:
  explicit PrefsDatabase(SqliteDb db) : db_(std::move(db)) {}
  static Opened OpenWritable(const std::filesystem::path& file);
  std::string Prepare();
  std::string Step(sqlite3_stmt* statement);
  std::string WriteRows(std::span<const Row* const> changes);

  // Declared first so that it is closed after the statements that belong to it.
  SqliteDb db_;
  SqliteStatement begin_;
  SqliteStatement upsert_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
};

}  // namespace sky
