/*
 * Turns loosely written JSON into strict C++ values. Callers parse the text, find a member by name
 * and pass its value to a typed reader, which converts it or throws with the member's name in the
 * message. The lookup returns pointers into the caller's tree, so that tree must stay alive and
 * unchanged while they are used.
 */
#include "online/wire_json.h"

#include <algorithm>

#include "online/parse_decimal_int32.h"

namespace sky {
namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  // Given both ends, std::equal returns false for different lengths, so a prefix does not match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

[[noreturn]] void Fail(std::string_view name, std::string_view problem) {
  throw WireFormatError("\"" + std::string(name) + "\" " + std::string(problem));
}

}  // namespace

nlohmann::json ParseWireJson(std::string_view text) {
  try {
    // The library's own exceptions are translated so that callers need to catch only one type.
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    throw WireFormatError(std::string("not JSON: ") + error.what());
  }
}

const nlohmann::json* FindWireMember(const nlohmann::json& object, std::string_view name) {
  if (auto exact = object.find(name); exact != object.end()) return &*exact;
  // Among several case variants the first in sorted order wins: for "data", "DATA" is found before
  // "Data".
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (EqualsIgnoringAsciiCase(it.key(), name)) return &it.value();
  }
  return nullptr;
}

std::optional<std::string> ReadWireText(const nlohmann::json& object, std::string_view name) {
  const nlohmann::json* member = FindWireMember(object, name);
  if (member == nullptr || member->is_null()) return std::nullopt;
  if (!member->is_string()) Fail(name, "is not a string");
  return member->get<std::string>();
}

int32_t ReadWireInt32(const nlohmann::json& value, std::string_view name) {
  std::optional<int32_t> result;
  // True for signed and unsigned integers but not for 5.0, which is stored as floating point and
  // ends in the failure below.
  if (value.is_number_integer()) {
    // Unsigned and signed JSON integers both compare safely against the 32-bit range.
    const auto fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= uint64_t{INT32_MAX}
                          : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
    // An unsigned value has already been held to INT32_MAX, so reading it as signed keeps it;
    // 3000000000 does not fit and leaves no result.
    if (fits) result = static_cast<int32_t>(value.get<int64_t>());
  } else if (value.is_string()) {
    result = ParseDecimalInt32(value.get_ref<const std::string&>());
  }
  if (!result) Fail(name, "is not a 32-bit integer");
  return *result;
}

// The result refers to `value` or to `holder`, so both must outlive its use.
const nlohmann::json& WireObjectOf(const nlohmann::json& value, nlohmann::json& holder,
                                   std::string_view name) {
  if (value.is_object()) return value;
  if (value.is_string()) {
    try {
      holder = ParseWireJson(value.get_ref<const std::string&>());
    } catch (const WireFormatError& error) {
      Fail(name, std::string("holds text that is ") + error.what());
    }
    // Only one level of text is opened: a string that holds another JSON string fails.
    if (holder.is_object()) return holder;
  }
  Fail(name, "is not a JSON object");
}

}  // namespace sky
