#pragma once
// The rectangle of a screen-space interface element, laid out inside its parent's.
//
// The anchors pick a span of the parent's rectangle, from 0 (left or bottom edge) to 1
// (right or top edge); the element's size is that span plus `size`, and its centre is
// the span's centre moved by the node's local position (x and y, in canvas units). With
// both anchors at the same point (the default: the parent's centre) `size` is the whole
// size and the local position is the offset of the centre from that point; anchors
// (0, 0) and (1, 1) with size 0 fill the parent.
//
// A node without a UiRect passes its parent's rectangle on to its children, moved by its
// local position; a Canvas node's rectangle is the whole screen. Layout is computed when
// asked for, from the screen size of that moment, so a resized screen lays out anew.

#include <glm/glm.hpp>

#include "platform/canvas.h"
#include "platform/component.h"

namespace sky {

class Node;

class UiRect : public Component {
 public:
  glm::vec2 size{100.0f};
  glm::vec2 anchor_min{0.5f};
  glm::vec2 anchor_max{0.5f};

  // Where this element lies in a parent rectangle, in canvas units.
  Rect Place(const Rect& parent) const;
  // These need a Canvas above the element; a SceneError otherwise.
  Rect CanvasRect() const;
  Rect ScreenRect() const;
  // The centre in screen pixels (origin bottom left).
  glm::vec2 ScreenPosition() const;
  // Moves the element (its local position) so that its centre lands on the pixel.
  void SetScreenPosition(glm::vec2 pixels);
};

// The rectangle of `node` when its parent's is `parent`, in canvas units.
Rect LayoutRect(const Node& node, const Rect& parent);

}  // namespace sky
