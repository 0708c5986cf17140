#pragma once
// Where the reference server keeps its records: per device the highest record posted. The
// same schema and answers on every backend: SQLite in a file, or a PostgreSQL server.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sky {

struct StoredUser {
  int64_t id = 0;
  // Only 32-bit records are ever written; a row with anything else reports none.
  std::optional<int32_t> record;
};

// Safe to use from many threads at once.
class RecordDatabase {
 public:
  virtual ~RecordDatabase() = default;
  // Keeps the higher of the stored and the posted record; returns the row as it now is.
  virtual StoredUser KeepHigher(const std::string& deviceId, int32_t record) = 0;
  virtual std::optional<StoredUser> Find(const std::string& deviceId) = 0;
  // Every stored record, for building the rank index at start.
  virtual void ForEachRecord(const std::function<void(int64_t id, int32_t record)>& visit) = 0;
};

// The schema version this server writes; the databases are created or upgraded to it.
inline constexpr int kRecordSchemaVersion = 1;

// "postgresql://..." (or "postgres://...") connects `connections` times to that server;
// anything else is a SQLite file, made readable by its owner only. Throws
// std::runtime_error when the database cannot be opened or its schema is newer than ours.
std::unique_ptr<RecordDatabase> OpenRecordDatabase(const std::string& location, int connections);

}  // namespace sky
