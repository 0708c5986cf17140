#pragma once
// Folds the presses and releases that arrive between two frames into one frame's pointer
// state, for the pointer backends that get them as events (the window's, the page's). A press and
// release within the same frame still show as a press in one frame and a release in the next, so
// that buttons see the click; a press after a release waits a frame.

#include <glm/glm.hpp>

#include "platform/pointer.h"

namespace sky {

class PointerLatch {
 public:
  void Move(glm::vec2 position) { position_ = position; }
  void Press(glm::vec2 position);
  void Release(glm::vec2 position);
  glm::vec2 Position() const { return position_; }
  bool Down() const { return down_; }
  PointerState Latch();

 private:
  glm::vec2 position_{0.0f};
  bool down_ = false;
  bool pressed_ = false;          // went down since the last latch
  bool released_ = false;         // went up; reported at the next latch
  bool release_pending_ = false;  // went up in the same frame as it went down
};

}  // namespace sky
