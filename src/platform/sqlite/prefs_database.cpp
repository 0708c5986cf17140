#include "platform/sqlite/prefs_database.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

namespace sky {
namespace {

using RowReader = std::function<std::string(sqlite3_stmt*)>;

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

// Runs fixed SQL and hands each row to `read`, which may stop the walk by returning a reason.
// Returns the reason of a failure, empty on success.
std::string ForEachRow(sqlite3* db, const char* sql, const RowReader& read) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  const SqliteStatement statement(raw);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (std::string error = read(raw); !error.empty()) return error;
  }
  return rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
}

std::string Exec(sqlite3* db, const char* sql) {
  return ForEachRow(db, sql, [](sqlite3_stmt*) { return std::string(); });
}

// Reading every page is what finds a truncated or damaged file before play starts.
std::string CheckIntegrity(sqlite3* db) {
  return ForEachRow(db, "PRAGMA quick_check", [](sqlite3_stmt* row) {
    const std::string verdict = ColumnText(row, 0);
    return verdict == "ok" ? std::string() : "damaged: " + verdict;
  });
}

// A database with no tables at all is new and gets the table; anything else must already
// hold prefs exactly as other readers of the file expect it.
std::string CheckSchema(sqlite3* db, bool& empty) {
  std::string error = ForEachRow(db, "SELECT count(*) FROM sqlite_schema", [&](sqlite3_stmt* row) {
    empty = sqlite3_column_int64(row, 0) == 0;
    return std::string();
  });
  if (!error.empty() || empty) return error;
  int key_columns = 0;
  int value_columns = 0;
  error = ForEachRow(
      db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('prefs')",
      [&](sqlite3_stmt* row) {
        const std::string name = ColumnText(row, 0);
        const std::string type = ColumnText(row, 1);
        const bool not_null = sqlite3_column_int(row, 2) != 0;
        const bool primary_key = sqlite3_column_int(row, 3) != 0;
        key_columns += name == "key" && type == "TEXT" && primary_key;
        value_columns += name == "value" && type == "INTEGER" && not_null && !primary_key;
        return std::string();
      });
  if (!error.empty()) return error;
  const bool expected = key_columns == 1 && value_columns == 1;
  return expected ? std::string() : "no table prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
}

// Every value must be an integer that fits 32 bits: a wider one is refused, never cut.
std::string ReadRow(sqlite3_stmt* row, PrefsDatabase::Rows& rows) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return "a key is not text";
  std::string key = ColumnText(row, 0);
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
    return "the value of \"" + key + "\" is not an integer";
  }
  const sqlite3_int64 value = sqlite3_column_int64(row, 1);
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return "the value of \"" + key + "\" does not fit in 32 bits";
  }
  rows.emplace(std::move(key), static_cast<int32_t>(value));
  return {};
}

std::string ReadRows(sqlite3* db, PrefsDatabase::Rows& rows) {
  return ForEachRow(db, "SELECT key, value FROM prefs",
                    [&](sqlite3_stmt* row) { return ReadRow(row, rows); });
}

// WAL with synchronous=NORMAL keeps a commit to a few writes and no flush, and a process
// that dies still leaves every committed transaction whole.
std::string Configure(sqlite3* db, bool empty) {
  std::string error = Exec(db, "PRAGMA journal_mode=WAL");
  if (error.empty()) error = Exec(db, "PRAGMA synchronous=NORMAL");
  if (error.empty() && empty) {
    error = Exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
  }
  return error;
}

PrefsDatabase::Opened Failure(std::string error) {
  PrefsDatabase::Opened opened;
  opened.error = std::move(error);
  return opened;
}

// A URI for `file` with the query, as SQLite reads URIs.
std::string FileUri(const std::filesystem::path& file, const char* query) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      uri += {'%', kHex[byte >> 4], kHex[byte & 0xf]};
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

// Every row of the database at `uri`, opened read-only, or why it cannot be read.
PrefsDatabase::Rows ReadRowsAt(const std::string& uri, std::string& error) {
  PrefsDatabase::Rows rows;
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  const SqliteDb db(raw);
  bool empty = false;
  error = rc == SQLITE_OK ? CheckIntegrity(raw) : sqlite3_errstr(rc);
  if (error.empty()) error = CheckSchema(raw, empty);
  if (error.empty() && !empty) error = ReadRows(raw, rows);
  if (!error.empty()) rows.clear();
  return rows;
}

// Reads every row of `file` without writing a byte of it, or says why it cannot.
PrefsDatabase::Rows ReadOnly(const std::filesystem::path& file, std::string& error) {
  PrefsDatabase::Rows rows = ReadRowsAt(FileUri(file, "mode=ro"), error);
  // Plain read-only access needs the write-ahead index beside the file, which a read-only
  // folder may not let SQLite make. Immutable access reads the file alone, which is the
  // whole store only when no write-ahead log holds more of it.
  std::error_code no_log;
  const bool whole = std::filesystem::file_size(file.string() + "-wal", no_log) == 0 || no_log;
  if (error.empty() || !whole) return rows;
  return ReadRowsAt(FileUri(file, "immutable=1"), error);
}

// Why SQLite could not write `file`: the file itself, or the folder where its write-ahead
// log goes. Empty when both can be written.
std::string WriteProblem(const std::filesystem::path& file) {
  if (access(file.c_str(), W_OK) != 0) return std::strerror(errno);
  if (access(file.parent_path().empty() ? "." : file.parent_path().c_str(), W_OK) != 0) {
    return std::string("its folder: ") + std::strerror(errno);
  }
  return {};
}

}  // namespace

PrefsDatabase::Opened PrefsDatabase::Open(const std::filesystem::path& file) {
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) return OpenWritable(file);
  Opened writable;
  std::string unwritable = WriteProblem(file);
  if (unwritable.empty()) {
    writable = OpenWritable(file);
    if (writable.database) return writable;
    unwritable = writable.error;
  }
  std::string unreadable;
  Rows rows = ReadOnly(file, unreadable);
  if (!unreadable.empty()) {
    // What the writable open found is the better reason, when it was tried.
    return writable.error.empty() ? Failure(std::move(unreadable)) : std::move(writable);
  }
  Opened read_only;
  read_only.rows = std::move(rows);
  read_only.read_only = std::move(unwritable);
  return read_only;
}

PrefsDatabase::Opened PrefsDatabase::OpenWritable(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  SqliteDb db(raw);
  if (rc != SQLITE_OK) return Failure(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  // Until the file is accepted, closing must not fold its write-ahead log into it.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Opened opened;
  bool empty = false;
  opened.error = CheckIntegrity(raw);
  if (opened.error.empty()) opened.error = CheckSchema(raw, empty);
  if (opened.error.empty() && !empty) opened.error = ReadRows(raw, opened.rows);
  if (opened.error.empty()) opened.error = Configure(raw, empty);
  if (!opened.error.empty()) return Failure(std::move(opened.error));
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  std::unique_ptr<PrefsDatabase> database(new PrefsDatabase(std::move(db)));
  opened.error = database->Prepare();
  if (opened.error.empty()) opened.database = std::move(database);
  return opened;
}

std::string PrefsDatabase::Prepare() {
  const std::pair<SqliteStatement*, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&upsert_,
       "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement->reset(raw);
    if (rc != SQLITE_OK) return sqlite3_errmsg(db_.get());
  }
  return {};
}

std::string PrefsDatabase::Step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_.get());
  sqlite3_reset(statement);
  return error;
}

std::string PrefsDatabase::WriteRows(std::span<const Row* const> changes) {
  for (const Row* row : changes) {
    const auto& [key, value] = *row;
    sqlite3_bind_text(upsert_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_.get(), 2, value);
    if (std::string error = Step(upsert_.get()); !error.empty()) return error;
  }
  return {};
}

std::string PrefsDatabase::Write(std::span<const Row* const> changes) {
  std::string error = Step(begin_.get());
  if (error.empty()) error = WriteRows(changes);
  if (error.empty()) error = Step(commit_.get());
  // A failed COMMIT (a busy lock, say) leaves the transaction open; a failed write may not.
  if (!error.empty() && !sqlite3_get_autocommit(db_.get())) Step(rollback_.get());
  return error;
}

}  // namespace sky
