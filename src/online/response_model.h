#pragma once
// The envelope of every answer from the record server. Of it the game uses only "data".

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

struct ResponseModel {
  std::optional<std::string> message;
  // Absent for a missing or null member.
  std::optional<nlohmann::json> data;
  std::optional<std::string> alerts;
  double delay = 0;
  std::optional<std::string> token;
  std::optional<std::string> token2;
  std::optional<std::string> token3;
  std::optional<std::string> token4;
  std::optional<std::string> token5;

  // Reads envelope text. Member names match exactly first, otherwise regardless of letter
  // case; unknown members are ignored. Throws WireFormatError when the text is not a JSON
  // object, "delay" is present but not a number, or a text member is neither text nor null.
  static ResponseModel Read(std::string_view text);
};

}  // namespace sky
