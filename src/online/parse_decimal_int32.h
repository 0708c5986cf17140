#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sky {

// Reads a decimal 32-bit integer the way the record server and the date texts write them:
// optional surrounding ASCII white space, an optional "+" or "-", then ASCII digits only.
// No value when the text is anything else or the number does not fit in 32 bits.
std::optional<int32_t> ParseDecimalInt32(std::string_view text);

}  // namespace sky
