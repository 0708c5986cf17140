/*
 * Converts between screen pixels and canvas units, reading the world's screen on each call. Waking
 * adds the canvas to the interface system, and destruction removes it only if it was added.
 */
#include "platform/canvas.h"

#include <algorithm>

#include "platform/interface_system.h"
#include "platform/world.h"

namespace sky {

Canvas::~Canvas() {
  if (registered_) GetWorld().Interface().Remove(*this);
}

void Canvas::Awake() {
  GetNode().MarkInInterface();
  GetWorld().Interface().Add(*this);
  registered_ = true;
}

glm::vec2 Canvas::ScreenSize() const {
  const Screen& screen = GetWorld().GetScreen();
  return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float Canvas::Scale() const {
  const glm::vec2 fit = ScreenSize() / reference_resolution;
  // The smaller ratio fits both axes: 1440 x 1920 pixels give min(2, 1.5) = 1.5.
  return std::min(fit.x, fit.y);
}

Rect Canvas::Bounds() const {
  const glm::vec2 half = ScreenSize() / (2.0f * Scale());
  return {-half, half};
}

glm::vec2 Canvas::ToScreen(glm::vec2 canvas_point) const {
  return ScreenSize() * 0.5f + canvas_point * Scale();
}

glm::vec2 Canvas::ToCanvas(glm::vec2 pixels) const {
  return (pixels - ScreenSize() * 0.5f) / Scale();
}

}  // namespace sky
