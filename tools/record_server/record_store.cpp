/*
 * Joins the database, which keeps the records, with an index that ranks them; the index is filled
 * at start and raised after a post.
 */
#include "record_server/record_store.h"

namespace sky {

RecordStore::RecordStore(std::unique_ptr<RecordDatabase> database)
    : database_(std::move(database)) {
  database_->ForEachRecord([this](int64_t id, int32_t record) { ranks_.Raise(id, record); });
}

RecordStanding RecordStore::SetRecord(const std::string& deviceId, int32_t record) {
  const StoredUser user = database_->KeepHigher(deviceId, record);
  // The database returns the record it kept: posting 700 over a stored 900 raises to 900 again. A
  // write that throws leaves the ranks as they were.
  if (user.record) ranks_.Raise(user.id, *user.record);
  return Standing(deviceId, user);
}

RecordStanding RecordStore::GetRecord(const std::string& deviceId) {
  return Standing(deviceId, database_->Find(deviceId));
}

RecordStanding RecordStore::Standing(const std::string& deviceId,
                                     const std::optional<StoredUser>& user) {
  RecordStanding standing;
  standing.deviceId = deviceId;
  if (user) {
    standing.id = user->id;
    standing.record = user->record;
  }
  standing.rank = standing.record ? ranks_.RankOf(*standing.record) : ranks_.RankWithoutRecord();
  return standing;
}

}  // namespace sky
