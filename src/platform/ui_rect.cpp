/*
 * Works out where an interface node lies by climbing to the nearest Canvas and then laying out
 * each level inside its parent's rectangle on the way back down. Nothing is cached, so every query
 * repeats the climb. Screen pixels are reached only through that same Canvas.
 */
#include "platform/ui_rect.h"

#include "platform/node.h"

namespace sky {
namespace {

const Canvas& CanvasOf(const Node& node) {
  for (const Node* n = &node; n; n = n->Parent()) {
    if (const Canvas* canvas = n->GetComponent<Canvas>()) return *canvas;
  }
  throw SceneError("interface node '" + node.Name() + "' is not under a Canvas");
}

Rect FrameOf(const Node& node) {
  const bool canvas = node.GetComponent<Canvas>() != nullptr;
  if (!canvas && !node.Parent()) {
    throw SceneError("interface node '" + node.Name() + "' is not under a Canvas");
  }
  // The recursion ends at a Canvas, whose own bounds are its rectangle, so the empty parent passed
  // there is never read.
  return LayoutRect(node, canvas ? Rect{} : FrameOf(*node.Parent()));
}

}  // namespace

Rect LayoutRect(const Node& node, const Rect& parent) {
  if (const Canvas* canvas = node.GetComponent<Canvas>()) return canvas->Bounds();
  if (const UiRect* rect = node.GetComponent<UiRect>()) return rect->Place(parent);
  const glm::vec2 offset(node.LocalPosition());
  return {parent.min + offset, parent.max + offset};
}

Rect UiRect::Place(const Rect& parent) const {
  const glm::vec2 low = glm::mix(parent.min, parent.max, anchor_min);
  const glm::vec2 high = glm::mix(parent.min, parent.max, anchor_max);
  const glm::vec2 centre = (low + high) * 0.5f + glm::vec2(GetNode().LocalPosition());
  // With a parent 800 wide, centred anchors, size 100 and local x 20, the centre is 420 and the
  // element spans 370 to 470.
  const glm::vec2 half = (high - low + size) * 0.5f;
  return {centre - half, centre + half};
}

Rect UiRect::CanvasRect() const { return FrameOf(GetNode()); }

Rect UiRect::ScreenRect() const {
  const Canvas& canvas = CanvasOf(GetNode());
  const Rect rect = CanvasRect();
  return {canvas.ToScreen(rect.min), canvas.ToScreen(rect.max)};
}

glm::vec2 UiRect::ScreenPosition() const { return ScreenRect().Centre(); }

void UiRect::SetScreenPosition(glm::vec2 pixels) {
  const glm::vec2 shift = CanvasOf(GetNode()).ToCanvas(pixels) - CanvasRect().Centre();
  Node& node = GetNode();
  // The centre follows the local position one for one, so adding the canvas-unit shift lands it on
  // the pixel; z is kept.
  node.SetLocalPosition(node.LocalPosition() + glm::vec3(shift, 0.0f));
}

}  // namespace sky
