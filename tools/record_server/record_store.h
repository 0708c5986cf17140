#pragma once
// The reference server's records: per device the highest record posted, in SQLite.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace sky {

struct RecordStanding {
  // 0 for a device the store does not know.
  int64_t id = 0;
  std::string deviceId;
  std::optional<int32_t> record;
  // 1 + the number of devices with a higher record; a device without one ranks after
  // every device that has one.
  int64_t rank = 1;
};

// Safe to use from the server's many threads.
class RecordStore {
 public:
  // Opens or creates the database file; throws std::runtime_error when it cannot.
  explicit RecordStore(const std::string& path);
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  // Keeps the higher of the stored and the posted record.
  RecordStanding SetRecord(const std::string& deviceId, int32_t record);
  // Changes nothing; an unknown device has no record.
  RecordStanding GetRecord(const std::string& deviceId);

 private:
  RecordStanding Standing(const std::string& deviceId);

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace sky
