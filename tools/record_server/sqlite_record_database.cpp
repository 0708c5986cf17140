#include "record_server/sqlite_record_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace sky {
namespace {

// One prepared statement; every outside value goes in as a bound parameter.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) Fail();
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int index, const std::string& text) {
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
      Fail();
    }
  }
  void Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) Fail();
  }
  // True while a row is there to read.
  bool Step() {
    const int result = sqlite3_step(statement_);
    if (result != SQLITE_ROW && result != SQLITE_DONE) Fail();
    return result == SQLITE_ROW;
  }
  // One run of a kept statement, ended (and its implicit transaction with it) however the
  // caller leaves, so that no transaction stays open between requests.
  class Run {
   public:
    explicit Run(Statement& statement) : statement_(statement) {}
    ~Run() {
      sqlite3_reset(statement_.statement_);
      sqlite3_clear_bindings(statement_.statement_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    Statement& statement_;
  };
  bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  int64_t Int64(int column) const { return sqlite3_column_int64(statement_, column); }

  // Columns (Id, Record) of the current row.
  StoredUser User() const {
    StoredUser user{Int64(0), std::nullopt};
    const int64_t record = Int64(1);
    if (!IsNull(1) && record >= std::numeric_limits<int32_t>::min() &&
        record <= std::numeric_limits<int32_t>::max()) {
      user.record = static_cast<int32_t>(record);
    }
    return user;
  }

 private:
  [[noreturn]] void Fail() const { throw std::runtime_error(sqlite3_errmsg(db_)); }

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

void Execute(sqlite3* db, const char* sql) {
  Statement statement(db, sql);
  while (statement.Step()) {
  }
}

// The file exists and is the owner's only before SQLite opens it; SQLite gives its journal
// files the same mode.
void CreatePrivately(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  }
  const int changed = fchmod(descriptor, S_IRUSR | S_IWUSR);
  close(descriptor);
  if (changed != 0) throw std::runtime_error("cannot make " + path + " private");
}

// Version 1 is the first schema; a file from before the version table has its tables.
void Migrate(sqlite3* db) {
  Execute(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  Statement current(db, "SELECT MAX(version) FROM schema_version");
  current.Step();
  const int64_t version = current.IsNull(0) ? 0 : current.Int64(0);
  if (version > kRecordSchemaVersion) {
    throw std::runtime_error("the database's schema is newer than this server's");
  }
  if (version < 1) {
    Execute(db, "BEGIN IMMEDIATE");
    Execute(db,
            "CREATE TABLE IF NOT EXISTS users (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "DeviceId TEXT NOT NULL UNIQUE, Record INTEGER)");
    Execute(db, "CREATE INDEX IF NOT EXISTS users_by_record ON users (Record)");
    Execute(db, "INSERT INTO schema_version (version) VALUES (1)");
    Execute(db, "COMMIT");
  }
}

struct Close {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, Close>;

Connection Open(const std::string& path) {
  CreatePrivately(path);
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path + ": " + message);
  }
  try {
    sqlite3_busy_timeout(db, 2000);
    // A crash may lose the last commits but never corrupts the file.
    Execute(db, "PRAGMA journal_mode=WAL");
    Execute(db, "PRAGMA synchronous=NORMAL");
    Migrate(db);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  return Connection(db);
}

class SqliteRecordDatabase : public RecordDatabase {
 public:
  explicit SqliteRecordDatabase(const std::string& path)
      : db_(Open(path)),
        keepHigher_(db_.get(),
                    "INSERT INTO users (DeviceId, Record) VALUES (?1, ?2) "
                    "ON CONFLICT (DeviceId) DO UPDATE SET Record = CASE WHEN Record IS NULL "
                    "OR excluded.Record > Record THEN excluded.Record ELSE Record END "
                    "RETURNING Id, Record"),
        find_(db_.get(), "SELECT Id, Record FROM users WHERE DeviceId = ?1") {}
  StoredUser KeepHigher(const std::string& deviceId, int32_t record) override {
    const std::lock_guard lock(mutex_);
    const Statement::Run run(keepHigher_);
    keepHigher_.Bind(1, deviceId);
    keepHigher_.Bind(2, int64_t{record});
    if (!keepHigher_.Step()) throw std::runtime_error("the record was not stored");
    const StoredUser user = keepHigher_.User();
    // Stepped to its end, not just reset: only a step that finishes a write runs the WAL's
    // automatic checkpoint, and without it the WAL grows without end (18 GB at a million
    // posts).
    while (keepHigher_.Step()) {
    }
    return user;
  }

  std::optional<StoredUser> Find(const std::string& deviceId) override {
    const std::lock_guard lock(mutex_);
    const Statement::Run run(find_);
    find_.Bind(1, deviceId);
    if (!find_.Step()) return std::nullopt;
    return find_.User();
  }

  void ForEachRecord(const std::function<void(int64_t, int32_t)>& visit) override {
    const std::lock_guard lock(mutex_);
    Statement all(db_.get(), "SELECT Id, Record FROM users WHERE Record IS NOT NULL");
    while (all.Step()) {
      const StoredUser user = all.User();
      if (user.record) visit(user.id, *user.record);
    }
  }

 private:
  // Declared first, closed last: after the statements are finalized.
  Connection db_;
  Statement keepHigher_;
  Statement find_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<RecordDatabase> OpenSqliteRecordDatabase(const std::string& path) {
  return std::make_unique<SqliteRecordDatabase>(path);
}

}  // namespace sky
