#pragma once
// Shared rules for reading the record server's JSON: how members are found and how their
// values turn into the records' property types. Any reading failure is a WireFormatError.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace sky {

class WireFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses JSON text. Reading uses the sorted object type: member lookups stay logarithmic
// however many members a hostile response carries.
nlohmann::json ParseWireJson(std::string_view text);

// The member called `name`: an exact match first, otherwise one whose name differs only in
// ASCII letter case. Null when there is none.
const nlohmann::json* FindWireMember(const nlohmann::json& object, std::string_view name);
inline nlohmann::json* FindWireMember(nlohmann::json& object, std::string_view name) {
  return const_cast<nlohmann::json*>(FindWireMember(std::as_const(object), name));
}

// A text property: absent for a missing or null member; a member that is not a string fails.
std::optional<std::string> ReadWireText(const nlohmann::json& object, std::string_view name);

// A 32-bit integer value: a JSON integer, or a string that holds a decimal integer. Anything
// else, null and numbers that do not fit in 32 bits included, fails.
int32_t ReadWireInt32(const nlohmann::json& value, std::string_view name);

// The object that a value stands for: the value itself when it is an object, or the object
// whose JSON text a string holds, parsed into `holder`. Anything else fails.
const nlohmann::json& WireObjectOf(const nlohmann::json& value, nlohmann::json& holder,
                                   std::string_view name);

}  // namespace sky
