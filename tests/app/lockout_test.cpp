// The states that once locked the player out, replayed with the keys a player would press
// there: each time the game goes on. (A stray tap on a pickup's tutorial page is replayed
// in tests/game/tutorial_test.cpp.)

#include <gtest/gtest.h>

#include "helpers/failure_lines.h"
#include "helpers/keyboard_game.h"
#include "platform/audio_source.h"
#include "platform/node.h"

namespace sky {
namespace {

constexpr int kAdLoadFrames = 60;    // the house ad's half-second load, with room
constexpr int kAdCloseFrames = 200;  // until the ad's close control shows (3 s)
constexpr int kResetFrames = 200;    // the game over's 3 real seconds, with room

class LockoutTest : public ::testing::Test {
 protected:
  LockoutTest() {
    game.Prefs().SetInt("TutoVars", 15);
    game.Launch();
    game.Step(kAdLoadFrames);
    game.Key(GameKey::kConfirm);  // PLAY
  }
  float TimeScale() { return game.GetWorld().GetTime().time_scale; }
  // The main menu of a new scene load, and PLAY there starts the next run.
  void ExpectTheNextRunStarts() {
    ASSERT_NE(game.Menus(), nullptr);
    EXPECT_TRUE(game.Menus()->menuPanel->ActiveSelf());
    game.Key(GameKey::kConfirm);
    EXPECT_FALSE(game.Menus()->menuPanel->ActiveSelf());
    EXPECT_EQ(TimeScale(), 1.0f);
  }

  test::KeyboardGame game{1};
  test::FailureLog failures;
};

TEST_F(LockoutTest, EscapeBehindAnAdThenClosingItReloadsTheGame) {
  game.Prefs().SetInt("interitt", 1);  // this reset is an even occasion: the ad shows
  game.Menus()->GameOver();
  game.Step(kResetFrames);
  ASSERT_TRUE(game.Ads().Overlay().visible);
  game.Key(GameKey::kBack);  // the pause button under the ad is not the player's to press
  EXPECT_TRUE(game.Ads().Overlay().visible) << "no close control yet";
  game.Step(kAdCloseFrames);
  game.Key(GameKey::kBack);  // now the ad's close control
  EXPECT_FALSE(game.Ads().Overlay().visible);
  game.Step(60);  // the reload half a second after the ad closes
  ExpectTheNextRunStarts();
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
}

TEST_F(LockoutTest, EscapeDuringALevelUpsCountUpThenContinuePlaysOn) {
  game.Game()->StartSequence(game.Game()->LvlUp());
  game.Key(GameKey::kBack);  // within the slow-down and the coin count-up
  EXPECT_FALSE(game.Menus()->pausePanel->ActiveSelf());
  for (int i = 0; i < 600 && !game.Menus()->lvlUp->ActiveSelf(); ++i) game.Step();
  ASSERT_TRUE(game.Menus()->lvlUp->ActiveSelf());
  game.Key(GameKey::kConfirm);  // CONTINUE
  EXPECT_FALSE(game.Menus()->lvlUp->ActiveSelf());
  EXPECT_FALSE(game.Menus()->pausePanel->ActiveSelf());
  EXPECT_TRUE(game.Menus()->pauseBtn->ActiveSelf());
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
}

TEST_F(LockoutTest, EscapeAsTheLastGunFallsLetsTheGameOverReset) {
  game.Menus()->GameOver();
  game.Key(GameKey::kBack);  // the pause button lies under the game-over panel
  EXPECT_FALSE(game.Menus()->pausePanel->ActiveSelf());
  EXPECT_EQ(TimeScale(), 0.1f);
  game.Step(kResetFrames);
  ExpectTheNextRunStarts();
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
}

// The pause button acts before the frame's sequences and collisions, so a level-up or the
// last gun's fall can come in the frame the run pauses: each waits for RESUME, and the
// pause menu is the only panel up until then.
TEST_F(LockoutTest, ALevelUpDueAsTheRunPausesWaitsForResume) {
  game.Menus()->PauseGame();
  game.Game()->StartSequence(game.Game()->LvlUp());  // a sign breaks in that frame
  game.Step(120);
  EXPECT_FALSE(game.Menus()->lvlUp->ActiveSelf());
  EXPECT_FALSE(game.Game()->sound_levelup->IsPlaying());
  EXPECT_EQ(TimeScale(), 0.0f);
  game.Key(GameKey::kConfirm);  // RESUME
  EXPECT_FALSE(game.Menus()->pausePanel->ActiveSelf());
  EXPECT_TRUE(game.Game()->sound_levelup->IsPlaying());
  EXPECT_FALSE(game.Menus()->pauseBtn->ActiveSelf()) << "no pause from the level-up's start";
  for (int i = 0; i < 600 && !game.Menus()->lvlUp->ActiveSelf(); ++i) game.Step();
  ASSERT_TRUE(game.Menus()->lvlUp->ActiveSelf());
  game.Key(GameKey::kConfirm);  // CONTINUE
  EXPECT_FALSE(game.Menus()->pausePanel->ActiveSelf());
  EXPECT_TRUE(game.Menus()->pauseBtn->ActiveSelf());
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
}

TEST_F(LockoutTest, AGameOverDueAsTheRunPausesWaitsForResume) {
  game.Menus()->PauseGame();
  game.Menus()->GameOver();  // the last gun falls in that frame
  game.Step(kResetFrames);
  EXPECT_FALSE(game.Menus()->gameOverPanel->ActiveSelf());
  EXPECT_EQ(TimeScale(), 0.0f);
  game.Key(GameKey::kConfirm);  // RESUME
  EXPECT_FALSE(game.Menus()->pausePanel->ActiveSelf());
  EXPECT_TRUE(game.Menus()->gameOverPanel->ActiveSelf());
  EXPECT_EQ(TimeScale(), 0.1f);
  game.Step(kResetFrames);
  ExpectTheNextRunStarts();
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
}

}  // namespace
}  // namespace sky
