#pragma once
// Between the close of an ad shown at the end of a run and the reload half a second later,
// the game manager is already destroyed while the board runs on. A rocket's animation
// events, a second pending reset (after a run that ended twice), taps on the pause and sound
// buttons and signs that break in that half second then fail for want of it. Each such call
// is dropped and the reload goes on; tests that play whole runs expect these failures, and
// only while there is no game manager.

#include <string_view>

#include "game/game_manager.h"

namespace sky::test {

inline bool IsReloadWindowFailure(std::string_view line) {
  const bool for_want_of_manager =
      line.find("missing reference: GameManager.Instance") != line.npos ||
      (line.starts_with("Button '") && line.find("' has no target for '") != line.npos);
  return for_want_of_manager && GameManager::Instance() == nullptr;
}

}  // namespace sky::test
