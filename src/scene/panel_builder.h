#pragma once
// The full-screen panels of the run's states: the main menu (shown at load), pause, game
// over and level-up (hidden), the upgrade panel that slides in over the level-up, and the
// tutorial pages.

#include "scene/scene_content.h"

namespace sky {
class GameManager;
class MenuManager;
class Node;
}  // namespace sky

namespace sky::scene {

// Wire the menu's panel references.
void BuildMenuPanels(Node& canvas, GameManager& gm, MenuManager& menu);
// Wires the game manager's upgradePanel: children 0 to 2 are the bullet power, bullet
// speed and laser entries (child 1 the level text, child 0's child 0 the price text), each
// a button that buys its upgrade. Its parent's animator slides it in and out.
void BuildUpgradePanel(Node& canvas, const SceneContent& content, MenuManager& menu,
                       GameManager& gm);
// Wires the game manager's tutorialPanel: four hidden pages (moving a gun, the bomb, the
// wormhole, the rocket), each with its pointer as child 0. A tap anywhere closes the move
// and rocket pages; the bomb and wormhole pages stay until their pickup is tapped.
void BuildTutorialPanel(Node& canvas, const SceneLook& look, GameManager& gm);

}  // namespace sky::scene
