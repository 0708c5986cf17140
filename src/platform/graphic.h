#pragma once
// What an interface element shows: texts and images. Headless runs keep their state for
// tests to read; the desktop renderer draws them in their element's rectangle.

#include <algorithm>
#include <glm/glm.hpp>
#include <string>

#include "platform/component.h"
#include "platform/visuals.h"

namespace sky {

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  // Whether the element catches the pointer (interface_system.h).
  bool raycast_target = true;
};

enum class TextAlignment { kLeft, kCenter, kRight };

class Text : public Graphic {
 public:
  // Labels let the pointer through to what lies beneath them.
  Text() { raycast_target = false; }

  std::string text;
  float font_size = 36.0f;  // canvas units
  TextAlignment alignment = TextAlignment::kCenter;
};

// Which part of an image stays visible as its fill amount falls from 1 to 0.
enum class FillDirection { kLeftToRight, kRightToLeft, kBottomToTop, kTopToBottom, kRadial };

class Image : public Graphic {
 public:
  SpriteRef sprite;  // none: a plain rectangle in `color`
  FillDirection fill_direction = FillDirection::kLeftToRight;

  float FillAmount() const { return fill_amount_; }
  // Kept within 0 to 1, so code that reads a gauge back sees a whole fill at most.
  void SetFillAmount(float amount) { fill_amount_ = std::clamp(amount, 0.0f, 1.0f); }

 private:
  float fill_amount_ = 1.0f;
};

}  // namespace sky
