#pragma once
// Helpers that add interface elements: rectangles, texts, images and buttons. Positions and
// sizes are canvas units (a 720 x 1280 reference screen); an anchor is a point of the
// parent's rectangle from (0, 0), bottom left, to (1, 1), top right.

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace sky {
class Component;
class Node;
}  // namespace sky

namespace sky::scene {

inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
inline constexpr glm::vec2 kLeft{0.0f, 0.5f};
inline constexpr glm::vec2 kRight{1.0f, 0.5f};

// Where an element sits: its size, the anchor point and the offset of its centre from it.
struct Placement {
  glm::vec2 size{100.0f};
  glm::vec2 anchor = kCentre;
  glm::vec2 offset{0.0f};
};

// A child with a rectangle.
Node& AddElement(Node& parent, std::string name, const Placement& where);
// A child whose rectangle fills the parent's.
Node& AddFill(Node& parent, std::string name);
// An image on the node; `catches` says whether it stops the pointer.
Image& AddImage(Node& node, glm::vec4 colour, bool catches = true);
// A child with a text.
Text& AddText(Node& parent, std::string name, std::string text, float font_size,
              const Placement& where);
// A child that calls `operation` on `target` when clicked, with a label.
Button& AddButton(Node& parent, std::string name, std::string label, Component& target,
                  std::string_view operation, const Placement& where);
// Makes the node a button calling `operation` on `target`.
Button& MakeButton(Node& node, Component& target, std::string_view operation);
// A full-screen panel that dims the board behind it and keeps the pointer off it.
Node& AddDimPanel(Node& parent, std::string name, bool shown);

}  // namespace sky::scene
