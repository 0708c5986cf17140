#include "record_server/record_store.h"

#include <sqlite3.h>

#include <limits>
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
  bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  int64_t Int64(int column) const { return sqlite3_column_int64(statement_, column); }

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

}  // namespace

RecordStore::RecordStore(const std::string& path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + path + ": " + message);
  }
  try {
    sqlite3_busy_timeout(db_, 2000);
    Execute(db_,
            "CREATE TABLE IF NOT EXISTS users (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "DeviceId TEXT NOT NULL UNIQUE, Record INTEGER)");
    Execute(db_, "CREATE INDEX IF NOT EXISTS users_by_record ON users (Record)");
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

RecordStore::~RecordStore() {
  sqlite3_close(db_);
}

RecordStanding RecordStore::SetRecord(const std::string& deviceId, int32_t record) {
  const std::lock_guard lock(mutex_);
  Statement upsert(db_,
                   "INSERT INTO users (DeviceId, Record) VALUES (?1, ?2) "
                   "ON CONFLICT (DeviceId) DO UPDATE SET Record = excluded.Record "
                   "WHERE Record IS NULL OR excluded.Record > Record");
  upsert.Bind(1, deviceId);
  upsert.Bind(2, int64_t{record});
  upsert.Step();
  return Standing(deviceId);
}

RecordStanding RecordStore::GetRecord(const std::string& deviceId) {
  const std::lock_guard lock(mutex_);
  return Standing(deviceId);
}

RecordStanding RecordStore::Standing(const std::string& deviceId) {
  RecordStanding standing;
  standing.deviceId = deviceId;
  Statement user(db_, "SELECT Id, Record FROM users WHERE DeviceId = ?1");
  user.Bind(1, deviceId);
  if (user.Step()) {
    standing.id = user.Int64(0);
    // Only 32-bit records are ever written; anything else is not ours to report.
    const int64_t record = user.Int64(1);
    if (!user.IsNull(1) && record >= std::numeric_limits<int32_t>::min() &&
        record <= std::numeric_limits<int32_t>::max()) {
      standing.record = static_cast<int32_t>(record);
    }
  }
  Statement higher(db_, standing.record ? "SELECT COUNT(*) FROM users WHERE Record > ?1"
                                        : "SELECT COUNT(*) FROM users WHERE Record IS NOT NULL");
  if (standing.record) higher.Bind(1, int64_t{*standing.record});
  higher.Step();
  standing.rank = 1 + higher.Int64(0);
  return standing;
}

}  // namespace sky
