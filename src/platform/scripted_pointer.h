#pragma once
// A pointer driven by a script, for headless runs and tests: the runner or the test says
// what the finger did, and each frame's latch folds it into one state.

#include <glm/glm.hpp>

#include "platform/pointer.h"

namespace sky {

class ScriptedPointer final : public PointerSource {
 public:
  // Puts the finger down at `position`; while it is already down this is only a move.
  void Press(glm::vec2 position);
  // Lifts the finger at `position`; while it is already up this is only a move.
  void Release(glm::vec2 position);
  void MoveTo(glm::vec2 position) { position_ = position; }

  // A press and a release since the last latch count as a press only.
  PointerState Latch() override;

 private:
  glm::vec2 position_{0.0f};
  bool down_ = false;
  bool pressed_ = false;   // went down since the last latch
  bool released_ = false;  // went up since the last latch
};

}  // namespace sky
