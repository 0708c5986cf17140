/*
 * Drives the menu operations on the loaded game scene and checks what each leaves behind in the
 * time scale, the panels, the sounds, the logs and the stored preferences. A test writes its
 * preferences first and then calls Launch, because the scene takes them up as it loads. Play is
 * entered through the StartGame button, while GameOver and ResetGame are called directly. A reset
 * destroys the game manager and reloads the scene a little later, so tests that cross one hold a
 * weak reference to the old manager and fetch the new one afterwards.
 */
#include "menus/menu_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game/game_manager.h"
#include "game/game_scene_fixture.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/graphic.h"
#include "platform/int32.h"
#include "platform/node.h"

namespace sky {
namespace {

class MenuManagerTest : public test::GameSceneTest {
 protected:
  // Writes only the store and loads nothing, so a test can still override this value or add others
  // before it calls Launch.
  void SetUp() override {
    prefs.SetInt("TutoVars", 1);  // the move page seen, so runs start without it
  }
  // The single frame after loading lets the scene settle into its opening state before anything is
  // checked.
  void Launch() {
    LoadGame();
    Step();
  }
  // The frames of the game-over slow motion: 0.3 scaled seconds at a time scale of 0.1.
  static constexpr int kSlowMotionFrames = 180;

  bool Playing(AudioSource* source) const { return Require(source, "sound").IsPlaying(); }
  bool Shown(Node* node) const { return Require(node, "panel").ActiveSelf(); }
  float TimeScale() { return world.GetTime().time_scale; }
  std::string CoinText() const {
    // Finds the label by position: the first child of the third child of the level bar's parent.
    // Reordering those nodes in the scene breaks this lookup.
    return gm().LevelBarUI->Parent()->Child(2).Child(0).RequireComponent<Text>().text;
  }
};

TEST_F(MenuManagerTest, TheSceneOpensFrozenBehindTheMainMenu) {
  Launch();
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_TRUE(Shown(menu().menuPanel));
  EXPECT_FALSE(Shown(menu().pauseBtn));
  EXPECT_FALSE(Shown(menu().pausePanel));
  EXPECT_FALSE(Shown(menu().gameOverPanel));
}

TEST_F(MenuManagerTest, StartGameLeavesTheMenuAndStartsPlay) {
  prefs.SetInt("ScoreLast", 60);
  Launch();
  Animator& upgrades = gm().upgradePanel->Parent()->RequireComponent<Animator>();
  // Set to a non-zero state first, so that the 0 expected below can only come from StartGame.
  upgrades.SetInteger("state", 1);
  TapButton("StartGame");
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(upgrades.GetInteger("state"), 0);
  EXPECT_FALSE(Playing(gm().sound_menu));
  EXPECT_TRUE(Playing(gm().sound_bg));
  EXPECT_TRUE(Playing(gm().sound_shoot));
  EXPECT_FALSE(Shown(menu().menuPanel));
  EXPECT_TRUE(Shown(menu().pauseBtn));
  // The display shows a fifth of the stored score: 60 / 5 = 12.
  EXPECT_EQ(gm().ScoreTxt->text, "12");
  EXPECT_EQ(logs.CountPrefix("TutoEnableCo("), 0);
}

TEST_F(MenuManagerTest, TheFirstRunShowsTheMovePageAfterOneSecond) {
  prefs.SetInt("TutoVars", 0);
  Launch();
  TapButton("StartGame");
  EXPECT_TRUE(logs.Contains("TutoEnableCo(0,1)"));
  Node& movePage = gm().tutorialPanel->Child(0);
  // One second is 60 frames. 55 frames stop short of it and the next 10 carry the run past it,
  // which leaves some slack for the frames the tap itself may use.
  Step(55);
  EXPECT_FALSE(movePage.ActiveSelf());
  Step(10);
  EXPECT_TRUE(movePage.ActiveSelf());
  EXPECT_TRUE(gm().tuto_1_move);
}

TEST_F(MenuManagerTest, WithSoundOffNoOperationStartsASound) {
  prefs.SetInt("Zu4Sound", 0);
  Launch();
  TapButton("StartGame");
  TapButton("PauseGame");
  TapButton("ResumeGame");
  menu().GameOver();
  for (AudioSource* sound :
       {gm().sound_menu, gm().sound_bg, gm().sound_shoot, gm().sound_gameover}) {
    EXPECT_FALSE(Playing(sound));
  }
}

TEST_F(MenuManagerTest, PauseFreezesAndResumeHidesTheTutorialPages) {
  Launch();
  TapButton("StartGame");
  TapButton("PauseGame");
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_TRUE(Shown(menu().pausePanel));
  EXPECT_FALSE(Shown(menu().pauseBtn));
  EXPECT_FALSE(Playing(gm().sound_shoot));

  // A page shown over the pause panel (it covers the resume control, so call it directly).
  for (int page = 0; page < 4; ++page) gm().tutorialPanel->Child(page).SetActive(true);
  ASSERT_TRUE(menu().Call("ResumeGame"));
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(Shown(menu().pausePanel));
  EXPECT_TRUE(Shown(menu().pauseBtn));
  EXPECT_TRUE(Playing(gm().sound_shoot));
  for (int page = 0; page < 4; ++page) {
    EXPECT_FALSE(gm().tutorialPanel->Child(page).ActiveSelf()) << page;
  }
}

TEST_F(MenuManagerTest, GameOverSavesSlowsDownAndResetsThreeRealSecondsLater) {
  Launch();
  TapButton("StartGame");
  GameManager* ended = &gm();
  // The raw pointer dangles once the scene reloads; this weak reference is what can still be asked
  // then.
  const Weak<GameManager> endedAlive = ended;
  ended->Score = 40;
  ended->coin = 250;
  ended->Level = 3;
  // Drops the lines logged so far, so the count-up line found below stems from this game over.
  logs.Clear();
  menu().GameOver();

  EXPECT_EQ(TimeScale(), 0.1f);
  EXPECT_TRUE(Shown(menu().gameOverPanel));
  EXPECT_TRUE(Shown(menu().pauseBtn));  // left as it was
  EXPECT_FALSE(Playing(ended->sound_shoot));
  EXPECT_TRUE(Playing(ended->sound_gameover));
  EXPECT_TRUE(logs.Contains("Diff:250"));  // the coin count-up runs
  EXPECT_EQ(prefs.GetInt("Coin"), 250);
  EXPECT_EQ(prefs.GetInt("Level"), 3);
  EXPECT_EQ(prefs.GetInt("ScoreRecord"), 40);

  // Coins that arrive during the slow motion reach the store with the reset's save.
  ended->coin = 260;
  // 175 of the 180 frames: the reset is still due, so the old manager must be in place and the ad
  // counter untouched. The 10 frames after that pass the reset and leave room for the reload.
  Step(kSlowMotionFrames - 5);
  ASSERT_EQ(GameManager::Instance(), ended);
  EXPECT_EQ(CoinText(), "260");  // the count-up (one real second) has finished
  EXPECT_EQ(prefs.GetInt("interitt", 0), 0);
  Step(10);
  EXPECT_EQ(prefs.GetInt("Coin"), 260);
  EXPECT_EQ(prefs.GetInt("interitt"), 1);

  // The reload: a fresh game manager with the saved progress, frozen behind the menu.
  EXPECT_FALSE(endedAlive);
  GameManager* fresh = GameManager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->coin, 260);
  EXPECT_EQ(fresh->Level, 3);
  EXPECT_EQ(fresh->Score, 0);  // the checkpoint of the last level-up, none in this run
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_TRUE(Shown(menu().menuPanel));
  EXPECT_FALSE(Shown(menu().gameOverPanel));
}

TEST_F(MenuManagerTest, EveryResetCountsAnAdOccasionAndReloadsWithoutAnAd) {
  Launch();
  // The largest value checks that the counter wraps: 2147483647 plus 1 becomes -2147483648.
  for (const int32_t stored : {0, 1, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(stored);
    prefs.SetInt("interitt", stored);
    TapButton("StartGame");
    // Taken anew in each round, since every reload brings another manager.
    const Weak<GameManager> ended = &gm();
    menu().ResetGame();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(prefs.GetInt("interitt"), WrapAdd(stored, 1));
    // Between the reset and the reload there is no manager, so gm() has nothing to return until
    // the frames below have run.
    EXPECT_EQ(GameManager::Instance(), nullptr);  // destroyed before the reload
    Step(2);
    EXPECT_FALSE(ended);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_TRUE(Shown(menu().menuPanel));
  }
}

TEST_F(MenuManagerTest, OperationsAreBoundByName) {
  Launch();
  for (const char* name : {"StartGame", "PauseGame", "ResumeGame", "GameOver", "ResetGame",
                           "PowerUp", "SpeedUp", "LaserUp"}) {
    // Lookup is by string at run time, so a renamed or unbound operation would still compile; this
    // catches it.
    EXPECT_NE(menu().FindOperation(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace sky
