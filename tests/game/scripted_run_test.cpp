// A whole run on the real scene, played as a player would: start, close every level-up and
// tutorial page, move the gun every few seconds, until a hazard ends the run; the reset
// saves the progress, and the next run starts from it.

#include <gtest/gtest.h>

#include <string>

#include "game/game_scene_fixture.h"
#include "playfield/gun.h"

namespace sky {
namespace {

constexpr int kFramesBetweenMoves = 3 * 60;
constexpr int kFrameLimit = 30 * 60 * 60;  // far beyond any run the hazards allow

class ScriptedRunTest : public test::GameSceneTest {
 protected:
  void Tap(glm::vec2 at) {
    pointer.Press(at);
    Step();
    pointer.Release(at);
    Step();
  }
  bool AnyTutorialPage() const {
    for (int page = 0; page < 4; ++page) {
      if (gm().tutorialPanel->Child(page).ActiveSelf()) return true;
    }
    return false;
  }
  // The page of a pickup holds play until the pickup is tapped; the others just close.
  void CloseTutorial() {
    if (world.GetTime().time_scale > 0.0f) {
      TapButton("DisableThis");
      return;
    }
    const RowSlot slot =
        gm().tutorialPanel->Child(1).ActiveSelf() ? RowSlot::kBomb : RowSlot::kWormhole;
    const Node* lowest = nullptr;
    for (int row = 0; row < gm().SignsParent->ChildCount(); ++row) {
      const Node& pickup = Slot(row, slot);
      if (pickup.ActiveSelf() && (!lowest || pickup.WorldPosition().y < lowest->WorldPosition().y))
        lowest = &pickup;
    }
    if (lowest) {
      Tap(ScreenOf(lowest->WorldPosition()));
    } else {
      TapButton("PauseGame");
      TapButton("ResumeGame");
    }
  }
  // Drags the first gun to the next lane, if it stands still.
  void MoveGun() {
    const Gun& gun = *gm().guns[0];
    if (!gun.GetNode().ActiveSelf() || gun.inAnimation) return;
    PressLane(gun.location);
    ReleaseLane(gun.location % 3 + 1);
  }
  // Plays until the run's game manager is gone and a new main menu is up.
  void PlayUntilTheNextMainMenu() {
    // A handle, not an address: the next scene's manager may take the same memory.
    const Weak<GameManager> run(&gm());
    for (int frame = 0; frame < kFrameLimit; ++frame) {  // a tap takes two frames
      if (!run) return;
      if (menu().lvlUp->ActiveSelf()) {
        TapButton("LvlUpDisable");
      } else if (AnyTutorialPage()) {
        CloseTutorial();
      } else if (frame % kFramesBetweenMoves == 0) {
        MoveGun();
      } else {
        Step();
      }
    }
    FAIL() << "the run did not end";
  }
};

TEST_F(ScriptedRunTest, ARunPlaysToItsEndAndTheNextResumesFromTheSavedProgress) {
  LoadGame();
  Step();
  TapButton("StartGame");
  PlayUntilTheNextMainMenu();
  EXPECT_GT(logs.CountPrefix("D:"), 0);
  EXPECT_TRUE(logs.Contains("GameOverCheck()"));
  EXPECT_GE(prefs.GetInt("interitt"), 1) << "the reset counted an ad occasion";
  Step();  // the new scene's start-up: the saved progress, behind the main menu
  EXPECT_TRUE(menu().menuPanel->ActiveSelf());
  EXPECT_EQ(world.GetTime().time_scale, 0.0f);
  const int32_t level = prefs.GetInt("Level");
  const int32_t coins = prefs.GetInt("Coin");
  EXPECT_GT(coins, 0) << "the run broke signs";
  EXPECT_EQ(gm().Level, level);
  EXPECT_EQ(gm().coin, coins);

  TapButton("StartGame");
  EXPECT_EQ(world.GetTime().time_scale, 1.0f);
  EXPECT_EQ(gm().Level, level);
}

}  // namespace
}  // namespace sky
