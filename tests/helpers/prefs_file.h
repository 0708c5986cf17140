#pragma once
// Reads a prefs.db as it lies on disk, as a second reader would: the verdict of SQLite's
// full integrity check and every row of prefs. The write-ahead log is read but left in
// place, so that the game opening the file afterwards finds it as it was.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace sky::test {

struct PrefsFile {
  bool opened = false;
  std::string integrity;  // "ok" for an intact file
  bool has_table = false;
  std::map<std::string, int32_t> rows;
};

inline PrefsFile ReadPrefsFile(const std::filesystem::path& file) {
  PrefsFile result;
  sqlite3* db = nullptr;
  result.opened = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (result.opened) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    while (check && sqlite3_step(check) == SQLITE_ROW) {
      result.integrity += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
    sqlite3_stmt* rows = nullptr;
    result.has_table =
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK;
    while (rows && sqlite3_step(rows) == SQLITE_ROW) {
      result.rows[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
          sqlite3_column_int(rows, 1);
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return result;
}

}  // namespace sky::test
