/*
 * Sets up a game scene, dumps its state to ordered JSON and checks the result key by key.
 * DumpState reads the game manager, the world's time and the preference store, so each test
 * arranges those three first. The file writer is tried only on a path it can't open and on an
 * empty one.
 */
#include "app/state_dump.h"

#include <gtest/gtest.h>

#include "game/game_scene_fixture.h"

namespace sky {
namespace {

using StateDumpTest = test::GameSceneTest;

TEST_F(StateDumpTest, NamesTheGameManagersFieldsThenTheTimeScaleAndEveryPreference) {
  prefs.SetInt("interitt", 3);
  LoadGame();
  Step();
  gm().Score = -7;
  gm().tuto_3_time = true;
  const nlohmann::ordered_json state = DumpState(world);
  std::vector<std::string> keys;
  for (const auto& [key, value] : state.items()) keys.push_back(key);
  // ordered_json iterates in insertion order, so this comparison pins the order of the keys as
  // well as their names.
  const std::vector<std::string> expected{
      "Level",        "Score",        "coin",        "bulletPowerLevel", "bulletSpeedLevel",
      "laserLevel",   "bulletDamage", "bulletSpeed", "laserDamage",      "UfoNumber",
      "UfoDestroyed", "speed",        "signMin",     "signMax",          "signKindsNumber",
      "soundV",       "tuto_1_move",  "tuto_2_bomb", "tuto_3_time",      "tuto_4_rocket",
      "timeScale",    "prefs"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(state["Score"], -7);
  EXPECT_EQ(state["tuto_3_time"], true);
  // Nothing has tapped StartGame, so the menu still holds time at zero.
  EXPECT_EQ(state["timeScale"], 0.0);
  EXPECT_EQ(state["prefs"]["interitt"], 3);
  EXPECT_EQ(state["prefs"].size(), prefs.All().size());
}

// Between the end of a run and the next load there is no game manager.
TEST_F(StateDumpTest, WithoutAGameManagerSaysSoAndKeepsWhatThereIs) {
  // LoadGame is left out on purpose: without it no game manager exists.
  prefs.SetInt("Level", 4);
  world.GetTime().time_scale = 0.1f;
  const nlohmann::ordered_json state = DumpState(world);
  EXPECT_TRUE(state.contains("gameManager"));
  EXPECT_FALSE(state.contains("Level"));
  EXPECT_EQ(state["timeScale"], 0.1);  // as the float reads, not 0.10000000149...
  EXPECT_EQ(state["prefs"]["Level"], 4);
}

TEST_F(StateDumpTest, AFileThatCannotBeWrittenIsReported) {
  EXPECT_FALSE(WriteStateIfAsked(world, "/nonexistent-folder/state.json"));
  EXPECT_TRUE(WriteStateIfAsked(world, ""));  // not asked for
}

}  // namespace
}  // namespace sky
