#pragma once
// The game's version, written into replays so that a file says which build made it.

#include <string_view>

namespace sky {

inline constexpr std::string_view kGameVersion = "1.0";

}  // namespace sky
