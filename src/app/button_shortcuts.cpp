#include "app/button_shortcuts.h"

#include "platform/button.h"
#include "platform/interface_system.h"
#include "platform/world.h"

namespace sky {

bool ClickShownButton(World& world, std::string_view operation) {
  Button* button = FindButton(world, operation);
  if (!button || !button->interactable) return false;
  world.Guard(*button, "Click", [button] { button->Click(); });
  return true;
}

bool TogglePause(World& world) {
  return ClickShownButton(world, "PauseGame") || ClickShownButton(world, "ResumeGame");
}

}  // namespace sky
