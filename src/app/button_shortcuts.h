#pragma once
// Keys that stand for on-screen buttons: they click the button a player could tap, through
// the interface (FindButton), so the game runs exactly the code of a tap and a key does
// nothing where the button is hidden.

#include <string_view>

namespace sky {

class World;

// Clicks the topmost shown, interactable button whose click calls `operation`; false when
// there is none.
bool ClickShownButton(World& world, std::string_view operation);
// Pauses a run that plays, or resumes one that is paused: whichever button is shown.
bool TogglePause(World& world);

}  // namespace sky
