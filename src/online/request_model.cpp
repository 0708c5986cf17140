/*
 * Writes a request as one line of JSON. The tables pair each wire name with the field that
 * supplies it, and ToRequestText walks them between the members it writes by hand. The order of
 * the table rows and of those statements is therefore the order of the text, and a new field
 * reaches the server only once it is added to one of them.
 */
#include "online/request_model.h"

#include <utility>

namespace sky {
namespace {

using Text = std::optional<std::string> RequestModel::*;
using Array = std::optional<RequestModel::TextArray> RequestModel::*;

// Each row's name and pointer must agree: the compiler accepts a mismatched pair, and the value
// would go out under the wrong name.
constexpr std::pair<const char*, Text> kPars[] = {
    {"par1", &RequestModel::par1},   {"par2", &RequestModel::par2},
    {"par3", &RequestModel::par3},   {"par4", &RequestModel::par4},
    {"par5", &RequestModel::par5},   {"par6", &RequestModel::par6},
    {"par7", &RequestModel::par7},   {"par8", &RequestModel::par8},
    {"par9", &RequestModel::par9},   {"par10", &RequestModel::par10},
    {"par11", &RequestModel::par11}, {"par12", &RequestModel::par12},
    {"par13", &RequestModel::par13}, {"par14", &RequestModel::par14},
    {"par15", &RequestModel::par15}, {"par16", &RequestModel::par16},
    {"par17", &RequestModel::par17}, {"par18", &RequestModel::par18},
    {"par19", &RequestModel::par19}, {"par20", &RequestModel::par20},
    {"par21", &RequestModel::par21}, {"par22", &RequestModel::par22},
    {"par23", &RequestModel::par23}, {"par24", &RequestModel::par24},
    {"par25", &RequestModel::par25}, {"par26", &RequestModel::par26},
    {"par27", &RequestModel::par27}, {"par28", &RequestModel::par28},
    {"par29", &RequestModel::par29}, {"par30", &RequestModel::par30},
};
constexpr std::pair<const char*, Array> kArrays[] = {
    {"parArray", &RequestModel::parArray},
    {"parArray2", &RequestModel::parArray2},
    {"parArray3", &RequestModel::parArray3},
    {"parArray4", &RequestModel::parArray4},
};
constexpr std::pair<const char*, Text> kTokens[] = {
    {"token", &RequestModel::token},   {"token2", &RequestModel::token2},
    {"token3", &RequestModel::token3}, {"token4", &RequestModel::token4},
    {"token5", &RequestModel::token5},
};

// Both branches name the JSON type because the conditional needs one common type for a string and
// a null.
nlohmann::ordered_json TextValue(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

// An absent array becomes null but an empty one becomes []; absent elements keep their place, so
// "a" followed by no value gives ["a",null].
nlohmann::ordered_json ArrayValue(const std::optional<RequestModel::TextArray>& array) {
  if (!array) return nullptr;
  nlohmann::ordered_json value = nlohmann::ordered_json::array();
  for (const auto& element : *array) value.push_back(TextValue(element));
  return value;
}

}  // namespace

std::string RequestModel::ToRequestText() const {
  // The ordered type keeps insertion order; the plain json type would sort the members by name.
  nlohmann::ordered_json request = nlohmann::ordered_json::object();
  request["action"] = TextValue(action);
  request["postData"] = postData ? *postData : nlohmann::ordered_json(nullptr);
  for (const auto& [name, field] : kPars) request[name] = TextValue(this->*field);
  request["PageIndex"] = PageIndex;
  request["PageSize"] = PageSize;
  for (const auto& [name, field] : kArrays) request[name] = ArrayValue(this->*field);
  for (const auto& [name, field] : kTokens) request[name] = TextValue(this->*field);
  // -1 turns off line breaks and indentation, and false leaves non-ASCII characters unescaped. The
  // default error handler would throw on invalid UTF-8.
  return request.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace sky
