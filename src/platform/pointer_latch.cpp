/*
 * Press() and Release() record edges as flags; Latch() reports and clears them, at most one edge
 * per call.
 */
#include "platform/pointer_latch.h"

#include <utility>

namespace sky {

void PointerLatch::Press(glm::vec2 position) {
  position_ = position;
  if (down_) return;
  down_ = true;
  pressed_ = true;
}

void PointerLatch::Release(glm::vec2 position) {
  position_ = position;
  if (!down_) return;
  down_ = false;
  (pressed_ ? release_pending_ : released_) = true;
}

PointerState PointerLatch::Latch() {
  PointerState state;
  state.position = position_;
  if (released_) {
    // A press that came after this release waits for the next frame.
    released_ = false;
    state.released = true;
    return state;
  }
  state.pressed = pressed_;
  // For a same-frame click down_ is already false; the pending release keeps held true until the
  // next latch reports released.
  state.held = down_ || release_pending_;
  pressed_ = false;
  released_ = std::exchange(release_pending_, false);
  return state;
}

}  // namespace sky
