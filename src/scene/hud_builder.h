#pragma once
// The HUD along the top of the screen, and the gun holder gauges at the bottom corners.
// Its children by index, as the game addresses them: 0 the level bar, 2 the coins (0 the
// text, 1 the count-up marker), 5 the sound button; 1 is the score panel, 3 the pause
// button and 4 the gun holder.

namespace sky {
class GameManager;
class MenuManager;
class Node;
}  // namespace sky

namespace sky::scene {

struct SceneLook;

// Wires the game manager's ScoreTxt, LevelBarUI and gunHolder, and the menu's pauseBtn.
void BuildHud(Node& canvas, const SceneLook& look, GameManager& gm, MenuManager& menu);

}  // namespace sky::scene
