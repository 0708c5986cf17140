#include "platform/sdl_gl/sdl_pointer.h"

#include <SDL.h>

#include <utility>

namespace sky {

glm::vec2 PointerMapping::FromWindow(glm::ivec2 point) const {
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
        position_ = mapping_.FromWindow({event.motion.x, event.motion.y});
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      const glm::vec2 at = mapping_.FromWindow({event.button.x, event.button.y});
      event.type == SDL_MOUSEBUTTONDOWN ? Press(at) : Release(at);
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
    if (finger_ || down_) return;
    finger_ = id;
    Press(at);
    return;
  }
  if (finger_ != id) return;
  if (event.type == SDL_FINGERMOTION) {
    position_ = at;
    return;
  }
  finger_.reset();
  Release(at);
}

void SdlPointer::Press(glm::vec2 position) {
  position_ = position;
  if (down_) return;
  down_ = true;
  pressed_ = true;
}

void SdlPointer::Release(glm::vec2 position) {
  position_ = position;
  if (!down_) return;
  down_ = false;
  (pressed_ ? release_pending_ : released_) = true;
}

PointerState SdlPointer::Latch() {
  PointerState state;
  state.position = position_;
  if (released_) {
    // A press that came after this release waits for the next frame.
    released_ = false;
    state.released = true;
    return state;
  }
  state.pressed = pressed_;
  state.held = down_ || release_pending_;
  pressed_ = false;
  released_ = std::exchange(release_pending_, false);
  return state;
}

}  // namespace sky
