#pragma once
// Shortcuts that stand for on-screen buttons act only as a click on that button would: on
// a button that is shown, interactable and on top at its centre, never through a panel
// that covers it nor behind a full-screen ad.

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace sky {

class World;

// Clicks the topmost reachable button whose click calls `operation`; false when there is
// none.
bool ClickShownButton(World& world, std::string_view operation);

// Where to tap the topmost reachable button that answers confirm (the panel's main button)
// or back (the way out: pause, resume, close), or nothing.
std::optional<glm::vec2> ConfirmButtonPoint(World& world);
std::optional<glm::vec2> BackButtonPoint(World& world);
// Where to tap the topmost reachable button whose click calls `operation`, or nothing.
std::optional<glm::vec2> ButtonPoint(World& world, std::string_view operation);

}  // namespace sky
