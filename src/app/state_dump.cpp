/*
 * Collects the game's public state into one ordered JSON object and turns it into text or a file.
 * DumpState reads the game manager, the world's clock and the preference store. StateText is the
 * single place that fixes the layout, and WriteState sends its result to disk, so text and file
 * agree. WriteStateIfAsked chains these steps for a caller that may have no file to write.
 */
#include "app/state_dump.h"

#include <array>
#include <charconv>
#include <fstream>
#include <iostream>

#include "game/game_manager.h"
#include "platform/preference_store.h"
#include "platform/world.h"

namespace sky {
namespace {

// The float as its shortest decimal text reads, so a time scale of 0.1 is written 0.1.
double Shortest(float value) {
  std::array<char, 32> text{};
  // A plain widening would keep the float's binary error: 0.1f would become 0.10000000149011612.
  // Going through the shortest text "0.1" and reading it back as a double gives 0.1.
  const char* end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  double decimal = 0;
  std::from_chars(text.data(), end, decimal);
  return decimal;
}

void AddGameManager(nlohmann::ordered_json& state, const GameManager& gm) {
  state["Level"] = gm.Level;
  state["Score"] = gm.Score;
  state["coin"] = gm.coin;
  state["bulletPowerLevel"] = gm.bulletPowerLevel;
  state["bulletSpeedLevel"] = gm.bulletSpeedLevel;
  state["laserLevel"] = gm.laserLevel;
  state["bulletDamage"] = gm.bulletDamage;
  state["bulletSpeed"] = gm.bulletSpeed;
  state["laserDamage"] = gm.laserDamage;
  state["UfoNumber"] = gm.UfoNumber;
  state["UfoDestroyed"] = gm.UfoDestroyed;
  state["speed"] = gm.speed;
  state["signMin"] = gm.signMin;
  state["signMax"] = gm.signMax;
  state["signKindsNumber"] = gm.signKindsNumber;
  state["soundV"] = gm.soundV;
  state["tuto_1_move"] = gm.tuto_1_move;
  state["tuto_2_bomb"] = gm.tuto_2_bomb;
  state["tuto_3_time"] = gm.tuto_3_time;
  state["tuto_4_rocket"] = gm.tuto_4_rocket;
}

}  // namespace

nlohmann::ordered_json DumpState(World& world) {
  nlohmann::ordered_json state = nlohmann::ordered_json::object();
  if (const GameManager* gm = GameManager::Instance()) {
    AddGameManager(state, *gm);
  } else {
    state["gameManager"] = "absent at exit: its fields are left out";
  }
  state["timeScale"] = Shortest(world.GetTime().time_scale);
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  if (const PreferenceStore* store = world.GetServices().prefs) {
    for (const auto& [key, value] : store->All()) prefs[key] = value;
  }
  state["prefs"] = std::move(prefs);
  return state;
}

std::string StateText(const nlohmann::ordered_json& state) { return state.dump(2) + '\n'; }

bool WriteState(const std::filesystem::path& file, const nlohmann::ordered_json& state) {
  std::ofstream out(file);
  out << StateText(state);
  // Closing flushes the buffer, so a write that fails only then still sets the stream's error
  // state. A failed open sets it too, so the one test below covers both.
  out.close();
  return static_cast<bool>(out);
}

bool WriteStateIfAsked(World& world, const std::string& file) {
  // An empty name returns true before any state is gathered.
  if (file.empty() || WriteState(file, DumpState(world))) return true;
  std::cerr << "skylanes: cannot write the state file '" << file << "'\n";
  return false;
}

}  // namespace sky
