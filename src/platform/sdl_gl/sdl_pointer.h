#pragma once
// The primary pointer of the desktop: the left mouse button, or the first finger to touch
// the window (later fingers are ignored until it lifts). SDL's mouse events made up from
// touches are ignored, so a tap counts once. Positions become the game's screen pixels,
// origin at the bottom left, through the window's present mapping, so they stay right
// under resizing and on high-DPI screens. A click that goes down and up between two frames
// still shows as a press in one frame and a release in the next, so that buttons see it.

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "platform/pointer.h"
#include "platform/pointer_latch.h"

union SDL_Event;

namespace sky {

// From the window's units (mouse positions) and its fraction (touch positions), both with
// the origin at the top left, to drawable pixels with the origin at the bottom left.
struct PointerMapping {
  glm::ivec2 window{720, 1280};
  glm::ivec2 drawable{720, 1280};

  // Mouse positions are whole units; the point is the centre of that unit.
  glm::vec2 FromWindow(glm::ivec2 point) const;
  glm::vec2 FromTouch(glm::vec2 fraction) const;
};

class SdlPointer final : public PointerSource {
 public:
  void SetMapping(const PointerMapping& mapping) { mapping_ = mapping; }
  // Mouse and touch events move the pointer; other events are ignored.
  void Handle(const SDL_Event& event);
  // Lets go of a held pointer where it is (the window lost focus mid-drag).
  void Cancel() { latch_.Release(latch_.Position()); }
  PointerState Latch() override;

 private:
  void HandleFinger(const SDL_Event& event);

  PointerMapping mapping_;
  PointerLatch latch_;
  std::optional<int64_t> finger_;
};

}  // namespace sky
