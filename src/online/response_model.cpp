/*
 * Parses an answer and fills the envelope from it member by member; the first member of a wrong
 * type throws, so the caller gets a complete envelope or none.
 */
#include "online/response_model.h"

#include "online/wire_json.h"

namespace sky {

ResponseModel ResponseModel::Read(std::string_view text) {
  nlohmann::json envelope = ParseWireJson(text);
  if (!envelope.is_object()) throw WireFormatError("response is not a JSON object");

  ResponseModel response;
  response.message = ReadWireText(envelope, "message");
  // The envelope is not const, so this picks the overload that returns a mutable pointer, which
  // the move needs.
  if (nlohmann::json* data = FindWireMember(envelope, "data");
      data != nullptr && !data->is_null()) {
    // Moved, not copied: a deep tree is never walked recursively.
    response.data = std::move(*data);
  }
  response.alerts = ReadWireText(envelope, "alerts");
  if (const nlohmann::json* delay = FindWireMember(envelope, "delay"); delay != nullptr) {
    // A missing delay stays 0, but a null one is present without being a number and throws.
    if (!delay->is_number()) throw WireFormatError("\"delay\" is not a number");
    response.delay = delay->get<double>();
  }
  response.token = ReadWireText(envelope, "token");
  response.token2 = ReadWireText(envelope, "token2");
  response.token3 = ReadWireText(envelope, "token3");
  response.token4 = ReadWireText(envelope, "token4");
  response.token5 = ReadWireText(envelope, "token5");
  return response;
}

}  // namespace sky
