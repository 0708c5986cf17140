#pragma once
// The primary pointer (the left mouse button or the first touch), latched once per frame.

#include <glm/glm.hpp>

namespace sky {

// Positions are screen pixels with the origin at the bottom left.
struct PointerState {
  bool pressed = false;   // went down during this frame
  bool released = false;  // went up during this frame (never together with pressed)
  bool held = false;      // is down now
  glm::vec2 position{0.0f};
};

// Where pointer events come from: the desktop window, or a script for headless runs.
class PointerSource {
 public:
  virtual ~PointerSource() = default;
  // Everything that happened since the last call, folded into one frame's state.
  virtual PointerState Latch() = 0;
};

}  // namespace sky
