/*
 * Finds the topmost reachable button that fits a test, then either clicks it or gives its screen
 * position for a tap. The point functions share one helper, which turns no button into no point.
 */
#include "app/button_shortcuts.h"

#include <functional>

#include "platform/button.h"
#include "platform/interface_system.h"
#include "platform/node.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace sky {
namespace {

std::optional<glm::vec2> PointOf(const Button* button) {
  if (!button) return std::nullopt;
  return button->GetNode().RequireComponent<UiRect>().ScreenPosition();
}

}  // namespace

bool ClickShownButton(World& world, std::string_view operation) {
  Button* button = TopmostReachableButton(
      world, [operation](const Button& b) { return b.operation == operation; });
  if (!button) return false;
  // True means that a button was found and its click handed to Guard, whatever the click then led
  // to.
  world.Guard(*button, "Click", [button] { button->Click(); });
  return true;
}

std::optional<glm::vec2> ConfirmButtonPoint(World& world) {
  return PointOf(TopmostReachableButton(world, [](const Button& b) { return b.answers_confirm; }));
}

std::optional<glm::vec2> BackButtonPoint(World& world) {
  return PointOf(TopmostReachableButton(world, [](const Button& b) { return b.answers_back; }));
}

std::optional<glm::vec2> ButtonPoint(World& world, std::string_view operation) {
  return PointOf(TopmostReachableButton(
      world, [operation](const Button& b) { return b.operation == operation; }));
}

}  // namespace sky
