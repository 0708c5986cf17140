#pragma once
// The state a headless run leaves behind, as JSON for scripts and tests: the game
// manager's public numbers and flags under their own names, the time scale, and every
// preference with its value.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace sky {

class World;

// With no game manager at the moment (a run ended and the next load has not come yet),
// its fields are left out and the member "gameManager" says so.
nlohmann::ordered_json DumpState(World& world);
// The state as the state file holds it, byte for byte.
std::string StateText(const nlohmann::ordered_json& state);
// False when the file cannot be written.
bool WriteState(const std::filesystem::path& file, const nlohmann::ordered_json& state);
// --state: the state written to `file`, when one is given. False, with a message on standard
// error, when it cannot be written.
bool WriteStateIfAsked(World& world, const std::string& file);

}  // namespace sky
