/*
 * Opens a record answer layer by layer, from the envelope to "data" to "user" and "rank", and
 * throws at the first layer that does not fit, so no half-filled response is returned.
 */
#include "online/record_response.h"

#include "online/response_model.h"
#include "online/wire_json.h"

namespace sky {
namespace {

const nlohmann::json& RequiredMember(const nlohmann::json& object, std::string_view name) {
  const nlohmann::json* member = FindWireMember(object, name);
  if (member == nullptr) throw WireFormatError("\"" + std::string(name) + "\" is missing");
  return *member;
}

}  // namespace

RecordResponse ReadRecordResponse(std::string_view text) {
  const ResponseModel envelope = ResponseModel::Read(text);
  if (!envelope.data) throw WireFormatError("\"data\" is missing or null");
  // When "data" arrives as a string, `data` refers into this holder, which must therefore outlive
  // the reads below.
  nlohmann::json dataHolder;
  const nlohmann::json& data = WireObjectOf(*envelope.data, dataHolder, "data");
  nlohmann::json userHolder;
  RecordResponse response;
  response.user = User::FromJson(WireObjectOf(RequiredMember(data, "user"), userHolder, "user"));
  response.rank = ReadWireInt32(RequiredMember(data, "rank"), "rank");
  return response;
}

}  // namespace sky
