// Input scripts played on the real scene, in process.

#include "app/script_player.h"

#include <gtest/gtest.h>

#include "ads/google_interstitial_ads.h"
#include "app/game_world.h"
#include "app/input_script.h"
#include "game/game_scene_fixture.h"
#include "platform/ads/ad_network.h"
#include "scene/button_operations.h"

namespace sky {
namespace {

class ScriptPlayerTest : public test::GameSceneTest {
 protected:
  void Play(const std::string& text, AdNetwork* ads = nullptr) {
    player_.emplace(ParseInputScript(text, scene::kButtonOperations), pointer, ads);
  }
  // Runs frames as the headless runner does, numbering them from 0 across calls.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      player_->BeforeFrame(world, frame_++);
      Step();
      player_->AfterFrame();
    }
  }

  std::optional<ScriptPlayer> player_;
  int64_t frame_ = 0;
};

TEST_F(ScriptPlayerTest, AFrameTapPressesOnItsFrameAndReleasesOnTheNext) {
  LoadGame();
  Play("1 tap button StartGame");
  Frames(2);
  EXPECT_TRUE(world.GetPointer().pressed);
  EXPECT_EQ(world.GetTime().time_scale, 0.0f);
  Frames(1);
  EXPECT_TRUE(world.GetPointer().released);
  EXPECT_EQ(world.GetTime().time_scale, 1.0f);
}

// The menu shows from the first frame; the action runs on the frame after.
TEST_F(ScriptPlayerTest, AnEventActionRunsOnTheFrameAfterTheScreenComesUp) {
  LoadGame();
  Play("on menu tap button StartGame");
  Frames(1);
  EXPECT_FALSE(world.GetPointer().pressed);
  Frames(1);
  EXPECT_TRUE(world.GetPointer().pressed);
  Frames(1);
  EXPECT_EQ(world.GetTime().time_scale, 1.0f);
}

// Each time a tutorial page comes up, the script closes it; a page that stays up is not a
// new event.
TEST_F(ScriptPlayerTest, AnEventActionRunsEachTimeItsScreenComesUp) {
  LoadGame();
  Play("on tutorial tap button DisableThis");
  Frames(1);
  Node& page = gm().tutorialPanel->Child(0);
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time);
    gm().TutoEnable(0);
    Frames(1);  // the page was seen
    EXPECT_TRUE(page.ActiveSelf());
    Frames(2);  // press, release: the click closes it
    EXPECT_FALSE(page.ActiveSelf());
  }
}

TEST_F(ScriptPlayerTest, LaneAndPointTargetsLandWhereTheyShould) {
  LoadGame();
  Play("0 press lane 3\n1 release point 100 200.5");
  Frames(1);
  EXPECT_TRUE(world.GetPointer().pressed);
  EXPECT_EQ(world.GetPointer().position, ScreenOf(FloorButton(3).WorldPosition()));
  Frames(1);
  EXPECT_TRUE(world.GetPointer().released);
  EXPECT_EQ(world.GetPointer().position, glm::vec2(100.0f, 200.5f));
}

// A pickup target aims at the lowest active one of its kind.
TEST_F(ScriptPlayerTest, APickupTargetAimsAtTheLowestOneAndIsSkippedWhenThereIsNone) {
  LoadGame();
  Play("0 tap bomb\n2 tap wormhole");
  Node& high = Slot(3, RowSlot::kWormhole);
  Node& low = Slot(1, RowSlot::kWormhole);
  high.SetActive(true);
  low.SetActive(true);
  gm().SetEnabled(false);  // the rows stay where they are
  Frames(2);
  EXPECT_FALSE(world.GetPointer().pressed);
  EXPECT_TRUE(logs.Contains("input script line 1: no bomb on the board"));
  Frames(1);
  EXPECT_TRUE(world.GetPointer().pressed);
  EXPECT_EQ(world.GetPointer().position, ScreenOf(low.WorldPosition()));
}

TEST_F(ScriptPlayerTest, AButtonThatIsNotOnScreenIsSkippedWithALogLine) {
  LoadGame();
  Play("0 tap button PauseGame");
  Frames(1);
  EXPECT_FALSE(world.GetPointer().pressed);
  EXPECT_TRUE(logs.Contains("input script line 1: no control on screen calls PauseGame"));
}

TEST(ScriptPlayerAds, CloseAdClosesTheInterstitialOnScreenWhenItComesUp) {
  SeededRandom random{1};
  MemoryPreferenceStore prefs;
  ScriptedPointer pointer;
  AdNetwork ads;
  GameWorld world{Services{.random = &random, .prefs = &prefs}, {.pointer = pointer, .ads = ads}};
  world.LoadSceneNow(0);
  ScriptPlayer player(ParseInputScript("on ad tap button CloseAd", scene::kButtonOperations),
                      pointer, &ads);
  int64_t frame = 0;
  const auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      player.BeforeFrame(world, frame++);
      world.Tick(1.0 / 60.0);
      player.AfterFrame();
    }
  };
  frames(60);  // the interstitial loads in half a second
  GoogleInterstitialAds& interstitial = *GameManager::Instance()->googleInterstitial;
  ASSERT_TRUE(interstitial.IsInterstitialLoaded());
  ASSERT_TRUE(interstitial.ShowInterstitial());
  frames(1);
  EXPECT_TRUE(ads.Overlay().visible);
  frames(3);  // seen, closed on the next frame, then the closed event
  EXPECT_FALSE(ads.Overlay().visible);
  EXPECT_FALSE(world.IsSuspended());
}

}  // namespace
}  // namespace sky
