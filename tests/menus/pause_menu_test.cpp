// The pause menu's ways out of a run, the settings reached from it, and the game-over card's
// retry, on the real scene.

#include <gtest/gtest.h>

#include "game/game_scene_fixture.h"
#include "menus/game_over_card.h"
#include "menus/upgrade_cards.h"
#include "platform/audio_source.h"
#include "platform/graphic.h"

namespace sky {
namespace {

class PauseMenuTest : public test::GameSceneTest {
 protected:
  void SetUp() override {
    prefs.SetInt("TutoVars", 15);  // every tutorial page seen: nothing covers the board
    LoadGame();
    Step();
    TapButton("StartGame");
  }
  bool Shown(Node* node) const { return Require(node, "panel").ActiveSelf(); }
  bool Playing(AudioSource* source) const { return Require(source, "sound").IsPlaying(); }
  float TimeScale() { return world.GetTime().time_scale; }
  // A scene load happens at the end of the frame that asked for it; the next frame starts.
  void Reloaded() { Step(2); }
};

TEST_F(PauseMenuTest, PausingHoldsTheMusicAndResumingGoesOnWithIt) {
  ASSERT_TRUE(Playing(gm().sound_bg));
  TapButton("PauseGame");
  EXPECT_FALSE(Playing(gm().sound_bg));
  TapButton("ResumeGame");
  EXPECT_TRUE(Playing(gm().sound_bg));
  // A tutorial page closing (ResumeGame too) leaves the music that plays alone.
  gm().sound_bg->Stop();
  gm().sound_bg->Play();
  Step(30);
  menu().ResumeGame();
  EXPECT_TRUE(Playing(gm().sound_bg));
}

TEST_F(PauseMenuTest, RestartRunStartsTheNextRunAtOnceAndKeepsOnlyWhatIsSaved) {
  prefs.SetInt("Coin", 40);
  gm().coin = 900;  // earned in this run, not saved: leaving keeps what closing the window keeps
  TapButton("PauseGame");
  const Weak<GameManager> left = &gm();
  TapButton("RestartRun");
  Reloaded();
  EXPECT_FALSE(left);
  EXPECT_EQ(gm().coin, 40);
  EXPECT_FALSE(Shown(menu().menuPanel));
  EXPECT_TRUE(Shown(menu().pauseBtn));
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(prefs.GetInt("interitt", 0), 0);  // leaving a run is no ad occasion
}

TEST_F(PauseMenuTest, MainMenuReloadsFrozenBehindTheMenu) {
  TapButton("PauseGame");
  TapButton("MainMenu");
  Reloaded();
  EXPECT_TRUE(Shown(menu().menuPanel));
  EXPECT_EQ(TimeScale(), 0.0f);
}

TEST_F(PauseMenuTest, QuitAsksTheRunnerToEnd) {
  TapButton("PauseGame");
  EXPECT_FALSE(world.QuitAsked());
  TapButton("QuitGame");
  EXPECT_TRUE(world.QuitAsked());
}

TEST_F(PauseMenuTest, SettingsGoBackToThePanelTheyCameFrom) {
  TapButton("PauseGame");
  TapButton("OpenSettings");
  EXPECT_TRUE(Shown(menu().settingsPanel));
  EXPECT_FALSE(Shown(menu().pausePanel));
  TapButton("CloseSettings");
  EXPECT_FALSE(Shown(menu().settingsPanel));
  EXPECT_TRUE(Shown(menu().pausePanel));
  EXPECT_EQ(TimeScale(), 0.0f);

  TapButton("MainMenu");
  Reloaded();
  TapButton("OpenSettings");
  TapButton("CloseSettings");
  EXPECT_TRUE(Shown(menu().menuPanel));
  EXPECT_FALSE(Shown(menu().pausePanel));
}

// The card tells the run's score against the record as it stood before the run.
TEST_F(PauseMenuTest, TheGameOverCardShowsScoreRecordAndANewRecord) {
  struct Case {
    int32_t record, score;
    const char* score_text;
    const char* record_text;
    bool beaten;
  };
  for (const Case& c : {Case{100, 250, "SCORE 50", "RECORD 50", true},
                        Case{500, 250, "SCORE 50", "RECORD 100", false},
                        Case{250, 250, "SCORE 50", "RECORD 50", false}}) {
    GameOverCard& card = *menu().gameOverCard;
    card.Fill(c.score, c.record);
    EXPECT_EQ(card.scoreTxt->text, c.score_text);
    EXPECT_EQ(card.recordTxt->text, c.record_text);
    EXPECT_EQ(card.newRecord->ActiveSelf(), c.beaten) << c.record << " " << c.score;
  }
}

TEST_F(PauseMenuTest, RetryResetsOnceAndGoesStraightIntoTheNextRun) {
  prefs.SetInt("ScoreRecord", 100);
  gm().Score = 250;
  gm().coin = 70;
  menu().GameOver();
  EXPECT_TRUE(menu().gameOverCard->newRecord->ActiveSelf());
  TapButton("Retry");
  EXPECT_EQ(prefs.GetInt("interitt"), 1);
  EXPECT_EQ(prefs.GetInt("Coin"), 70);
  Reloaded();
  Step(200);  // past the game over's own reset, had it still been due
  EXPECT_EQ(prefs.GetInt("interitt"), 1);
  EXPECT_FALSE(Shown(menu().menuPanel));
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(gm().coin, 70);
}

TEST_F(PauseMenuTest, AnUpgradeTheCoinsDoNotCoverLooksDisabledAndSaysWhy) {
  gm().coin = 150;  // power at level 1 costs 100; speed at level 2 costs 200
  gm().bulletSpeedLevel = 2;
  Node& levelUp = *menu().lvlUp;
  levelUp.SetActive(true);
  Step();
  UpgradeCards& cards = *menu().upgradeCards;
  EXPECT_EQ(cards.faces[0]->color, cards.faceColour);
  EXPECT_EQ(cards.faces[1]->color, cards.disabledColour);
  EXPECT_EQ(cards.priceTags[1]->color, cards.disabledColour);

  menu().SpeedUp();
  EXPECT_EQ(cards.note->text, "SPEED: 50 more coins needed");
  EXPECT_EQ(gm().coin, 150);  // the refusal changes nothing else
  EXPECT_EQ(gm().bulletSpeedLevel, 2);
  menu().PowerUp();
  Step();
  EXPECT_EQ(cards.faces[0]->color, cards.disabledColour);  // 50 coins left, 200 the price

  levelUp.SetActive(false);
  levelUp.SetActive(true);
  EXPECT_EQ(cards.note->text, "Spend your coins on upgrades.");
}

TEST_F(PauseMenuTest, TheSoundButtonCarriesACrossWhileTheSoundIsOff) {
  Node& cross = gm().LevelBarUI->Parent()->Child(5).Child(1);
  EXPECT_FALSE(cross.ActiveSelf());
  TapButton("SoundTrigger");
  EXPECT_TRUE(cross.ActiveSelf());
  TapButton("SoundTrigger");
  EXPECT_FALSE(cross.ActiveSelf());
}

}  // namespace
}  // namespace sky
