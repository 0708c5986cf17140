#pragma once
// The reference server's records and ranks: the database keeps per device the highest
// record posted; the rank index answers where it stands.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "record_server/rank_index.h"
#include "record_server/record_database.h"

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

// Safe to use from the server's many threads. The rank index holds what this server wrote
// and what the database held at start: one server process per database.
class RecordStore {
 public:
  // Reads every record into the rank index; throws what the database throws.
  explicit RecordStore(std::unique_ptr<RecordDatabase> database);

  // Keeps the higher of the stored and the posted record.
  RecordStanding SetRecord(const std::string& deviceId, int32_t record);
  // Changes nothing; an unknown device has no record.
  RecordStanding GetRecord(const std::string& deviceId);

 private:
  RecordStanding Standing(const std::string& deviceId, const std::optional<StoredUser>& user);

  std::unique_ptr<RecordDatabase> database_;
  RankIndex ranks_;
};

}  // namespace sky
