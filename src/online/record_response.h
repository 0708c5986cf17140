#pragma once
// What the record upload and the record query answer: the user record and the rank.

#include <cstdint>
#include <string_view>

#include "online/user.h"

namespace sky {

struct RecordResponse {
  User user;
  int32_t rank = 0;
};

// Reads the response envelope and its "data": an object, or a string holding the object's
// JSON text, with the required members "user" (an object, or a string holding one) and
// "rank" (an integer, or a string holding one). Throws WireFormatError otherwise.
RecordResponse ReadRecordResponse(std::string_view text);

}  // namespace sky
