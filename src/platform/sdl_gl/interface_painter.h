#pragma once
// Gathers the screen-space interface in drawing order (interface_system.h): images with
// their colour, sprite shape and fill amount; texts in their rectangles; buttons darkened
// while pressed and faded while not interactable; input fields with their text. Screen
// pixels, origin at the bottom left.

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace sky {

class Canvas;
class Node;
class QuadBatch;
class TextCache;
class World;
struct Rect;

class InterfacePainter {
 public:
  InterfacePainter();

  void Paint(World& world, QuadBatch& batch, TextCache& texts);

 private:
  void PaintNode(Node& node, const Rect& rect, const Canvas& canvas);

  // Valid during Paint only.
  QuadBatch* batch_ = nullptr;
  TextCache* texts_ = nullptr;
  std::string caret_text_;  // a field's text, with the caret when focused; kept, not reallocated
  // Made once: a capturing lambda turned into a function on every frame could allocate.
  std::function<void(Node&, const Rect&, const Canvas&)> visit_;
};

}  // namespace sky
