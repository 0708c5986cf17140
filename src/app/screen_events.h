#pragma once
// What a script can wait for: which of the game's screens show now. An event happens when
// its screen comes up.

#include <array>
#include <cstddef>

#include "app/input_script.h"

namespace sky {

class AdNetwork;
class World;

inline constexpr size_t kScriptEvents = 5;

// Indexed by ScriptEvent: whether that screen shows.
using ScreensShown = std::array<bool, kScriptEvents>;

// The main menu, the level-up panel, a tutorial page, the game-over panel, the ad overlay.
ScreensShown ObserveScreens(const AdNetwork* ads);

}  // namespace sky
