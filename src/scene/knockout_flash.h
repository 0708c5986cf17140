#pragma once
// A red flash over the board when a gun is knocked out, fading within half a real second, so
// that a lost gun is seen even with the eyes on another lane (also in the game over's slow
// motion and behind a panel that froze play).

#include <array>

#include "platform/component.h"

namespace sky {
class Image;
}  // namespace sky

namespace sky::scene {

class KnockoutFlash : public Component {
 public:
  Image* flash = nullptr;  // a full-screen image; its alpha is the flash
  float peak = 0.45f;
  float seconds = 0.45f;

  void Update() override;

 private:
  std::array<bool, 2> standing_{};  // each gun's node was active last frame
  float left_ = 0.0f;               // real seconds of the flash still to fade
};

}  // namespace sky::scene
