#pragma once
// The root of a screen-space interface. Interface layout is measured in canvas units: a
// reference screen of 720 x 1280 units scaled to fit inside the real screen, with the
// origin at the screen's centre. A portrait phone of any resolution and a resized window
// thus show the same layout, only larger or smaller. A canvas's node is the root of its
// interface; canvases draw in the order they first woke, later ones on top.

#include <glm/glm.hpp>

#include "platform/component.h"

namespace sky {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 Centre() const { return (min + max) * 0.5f; }
  glm::vec2 Size() const { return max - min; }
  // The lower and left edges belong to the rectangle, the upper and right ones do not.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
  }
};

class Canvas : public Component {
 public:
  ~Canvas() override;

  glm::vec2 reference_resolution{720.0f, 1280.0f};

  // Pixels per canvas unit on the world's screen now.
  float Scale() const;
  // The whole screen in canvas units.
  Rect Bounds() const;
  // Screen pixels have their origin at the bottom left.
  glm::vec2 ToScreen(glm::vec2 canvas_point) const;
  glm::vec2 ToCanvas(glm::vec2 pixels) const;

  void Awake() override;

 private:
  glm::vec2 ScreenSize() const;

  bool registered_ = false;
};

}  // namespace sky
