#pragma once
// The autoplay's play on the board, decided from what the screen shows: dodge a rocket or
// a beam, set off a pickup when it helps, and keep the guns under the signs that come
// lowest, each gun preferably under signs of its own kind.

#include <glm/glm.hpp>
#include <optional>

#include "app/autoplay_sight.h"

namespace sky {

// A finger's touch: down at `from`, lifted at `to` on the next frame. A gun move goes from
// one floor pad to another; a tap lifts where it went down.
struct Touch {
  glm::vec2 from{0.0f};
  glm::vec2 to{0.0f};
};

inline Touch Tap(glm::vec2 at) { return {at, at}; }

// The touch the board calls for now, if any. `guns_free`: no gun is moving or about to
// move, so a gun may be sent to another lane.
std::optional<Touch> PlayBoard(const Sight& sight, bool guns_free);

}  // namespace sky
