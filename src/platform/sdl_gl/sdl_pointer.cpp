/*
 * Turns SDL's mouse and touch events into moves, presses and releases of one latch. finger_ holds
 * the id of the finger that owns the pointer, and touch events with another id are dropped until
 * it lifts.
 */
#include "platform/sdl_gl/sdl_pointer.h"

#include <SDL.h>

namespace sky {

glm::vec2 PointerMapping::FromWindow(glm::ivec2 point) const {
  // In a window 720 wide with 1440 drawable pixels, x 0 gives 0.5 / 720 and so pixel 1. The lower
  // bound of 1 prevents a division by zero.
  const glm::vec2 fraction = (glm::vec2(point) + 0.5f) / glm::vec2(glm::max(window, 1));
  return FromTouch(fraction);
}

glm::vec2 PointerMapping::FromTouch(glm::vec2 fraction) const {
  return glm::vec2(fraction.x, 1.0f - fraction.y) * glm::vec2(drawable);
}

void SdlPointer::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        latch_.Move(mapping_.FromWindow({event.motion.x, event.motion.y}));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      const glm::vec2 at = mapping_.FromWindow({event.button.x, event.button.y});
      event.type == SDL_MOUSEBUTTONDOWN ? latch_.Press(at) : latch_.Release(at);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(event);
      break;
    default:
      break;
  }
}

void SdlPointer::HandleFinger(const SDL_Event& event) {
  const int64_t id = event.tfinger.fingerId;
  const glm::vec2 at = mapping_.FromTouch({event.tfinger.x, event.tfinger.y});
  if (event.type == SDL_FINGERDOWN) {
    // A finger that lands while the pointer is held is not adopted, so its later events fail the
    // id check below.
    if (finger_ || latch_.Down()) return;
    finger_ = id;
    latch_.Press(at);
    return;
  }
  if (finger_ != id) return;
  if (event.type == SDL_FINGERMOTION) {
    latch_.Move(at);
    return;
  }
  finger_.reset();
  latch_.Release(at);
}

PointerState SdlPointer::Latch() { return latch_.Latch(); }

}  // namespace sky
