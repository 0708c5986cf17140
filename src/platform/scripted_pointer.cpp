/*
 * Gathers the presses and releases made between two frames and hands them out through Latch().
 */
#include "platform/scripted_pointer.h"

namespace sky {

void ScriptedPointer::Press(glm::vec2 position) {
  position_ = position;
  // A repeated press while down only moves the pointer.
  if (down_) return;
  down_ = true;
  pressed_ = true;
}

void ScriptedPointer::Release(glm::vec2 position) {
  position_ = position;
  if (!down_) return;
  down_ = false;
  released_ = true;
}

PointerState ScriptedPointer::Latch() {
  PointerState state;
  state.pressed = pressed_;
  state.released = released_ && !pressed_;
  state.held = down_;
  state.position = position_;
  // Cleared so the next frame doesn't repeat the press; down_ carries over.
  pressed_ = false;
  released_ = false;
  return state;
}

}  // namespace sky
