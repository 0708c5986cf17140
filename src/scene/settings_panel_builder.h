#pragma once
// The settings panel (hidden): volumes, full screen, ads, the progress reset with its
// confirmation, and BACK; its values come from the Settings component it wires.

namespace sky {
class MenuManager;
class Node;
}  // namespace sky

namespace sky::scene {

// Adds the Settings component to the menu's node and wires it and the panel into `menu`.
void BuildSettingsPanel(Node& canvas, MenuManager& menu);

}  // namespace sky::scene
