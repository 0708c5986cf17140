/*
 * Builds interface elements in layers: AddElement and AddFill make a child node with a rectangle,
 * and the other helpers put images, texts and buttons on such nodes. The references returned let
 * callers adjust an element after it is made.
 */
#include "scene/ui_kit.h"

#include "platform/node.h"
#include "scene/scene_look.h"

namespace sky::scene {
namespace {

constexpr float kButtonFont = 44.0f;

}  // namespace

Node& AddElement(Node& parent, std::string name, const Placement& where) {
  Node& node = parent.AddChild(std::move(name));
  node.SetLocalPosition(glm::vec3(where.offset, 0.0f));
  auto& rect = node.AddComponent<UiRect>();
  rect.size = where.size;
  // Equal anchors pin the element to one point, so its extent comes from `size` alone.
  rect.anchor_min = rect.anchor_max = where.anchor;
  return node;
}

Node& AddFill(Node& parent, std::string name) {
  Node& node = parent.AddChild(std::move(name));
  auto& rect = node.AddComponent<UiRect>();
  // The anchors already span the parent, so the size adds nothing.
  rect.size = glm::vec2(0.0f);
  rect.anchor_min = {0.0f, 0.0f};
  rect.anchor_max = {1.0f, 1.0f};
  return node;
}

Image& AddImage(Node& node, glm::vec4 colour, bool catches) {
  auto& image = node.AddComponent<Image>();
  image.color = colour;
  image.raycast_target = catches;
  return image;
}

Text& AddText(Node& parent, std::string name, std::string text, float font_size,
              const Placement& where) {
  auto& label = AddElement(parent, std::move(name), where).AddComponent<Text>();
  label.text = std::move(text);
  label.font_size = font_size;
  label.color = kTextLight;
  return label;
}

Button& MakeButton(Node& node, Component& target, std::string_view operation) {
  auto& button = node.AddComponent<Button>();
  button.target = &target;
  // Copied out of the view, so the caller's characters need not outlive the button.
  button.operation = std::string(operation);
  return button;
}

Button& AddButton(Node& parent, std::string name, std::string label, Component& target,
                  std::string_view operation, const Placement& where) {
  Node& node = AddElement(parent, std::move(name), where);
  AddImage(node, kButtonFace);
  Button& button = MakeButton(node, target, operation);
  // The label is the node's only child and is as large as the button; AddSwitchRow relies on
  // finding it as child 0.
  AddText(node, "Label", std::move(label), kButtonFont, {where.size, kCentre, {}});
  return button;
}

Node& AddDimPanel(Node& parent, std::string name, bool shown) {
  Node& panel = AddFill(parent, std::move(name));
  AddImage(panel, kPanelDim);  // blocks the pointer: nothing behind a panel takes a tap
  panel.SetActive(shown);
  return panel;
}

}  // namespace sky::scene
