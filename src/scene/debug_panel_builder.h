#pragma once
// The debug panel: an input field and a button for each of the game manager's tuning
// setters (bullet speed, row speed, the sign count range), and a click test. Hidden unless
// the app asks for the debug controls.

namespace sky {
class GameManager;
class Node;
}  // namespace sky

namespace sky::scene {

void BuildDebugPanel(Node& canvas, GameManager& gm, bool shown);

}  // namespace sky::scene
