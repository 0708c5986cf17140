#pragma once
// The record server's user record, as a record response carries it.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace sky {

struct User {
  int32_t Id = 0;
  std::optional<std::string> DeviceId;
  // No value when the server has no record for the user, which is not the same as 0.
  std::optional<int32_t> Record;

  // Reads a user object with the envelope's member rules. Throws WireFormatError when "Id"
  // is null or any member has the wrong type or does not fit in 32 bits.
  static User FromJson(const nlohmann::json& object);
};

}  // namespace sky
