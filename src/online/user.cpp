/*
 * Builds a user from a JSON object, leaving Id at 0 when it is missing.
 */
#include "online/user.h"

#include "online/wire_json.h"

namespace sky {

User User::FromJson(const nlohmann::json& object) {
  User user;
  if (const nlohmann::json* id = FindWireMember(object, "Id"); id != nullptr) {
    user.Id = ReadWireInt32(*id, "Id");
  }
  user.DeviceId = ReadWireText(object, "DeviceId");
  // Null is tested here because ReadWireInt32 would throw on it.
  if (const nlohmann::json* record = FindWireMember(object, "Record");
      record != nullptr && !record->is_null()) {
    user.Record = ReadWireInt32(*record, "Record");
  }
  return user;
}

}  // namespace sky
