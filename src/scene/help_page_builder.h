#pragma once
// The help page over the menu and pause panels, and the HELP buttons that open it.

namespace sky {
class MenuManager;
class Node;
}  // namespace sky

namespace sky::scene {

// Adds the hidden help panel to the canvas (above the menu and pause panels, so build it
// after them) and a HELP button to the menu's main menu and pause panels.
void BuildHelpPage(Node& canvas, const MenuManager& menu);

}  // namespace sky::scene
