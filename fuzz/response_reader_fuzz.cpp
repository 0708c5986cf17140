// Any bytes from the record server: the reader either gives a record or a WireFormatError.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/record_response.h"
#include "online/response_model.h"
#include "online/wire_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    sky::ResponseModel::Read(text);
  } catch (const sky::WireFormatError&) {
  }
  try {
    sky::ReadRecordResponse(text);
  } catch (const sky::WireFormatError&) {
  }
  return 0;
}
