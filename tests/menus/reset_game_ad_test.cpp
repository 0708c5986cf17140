#include <gtest/gtest.h>

#include "ads/google_interstitial_ads.h"
#include "app/game_world.h"
#include "game/game_manager.h"
#include "menus/menu_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/scripted_pointer.h"

namespace sky {
namespace {

// The real scene with our ad network serving it, so the reset meets a loaded interstitial.
class ResetGameAdTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;
  static constexpr int kLoadFrames = 60;  // the network's half-second load, with room

  ResetGameAdTest() {
    world.LoadSceneNow(0);
    Step(kLoadFrames);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kDt);
  }
  GameManager& gm() const { return Require(GameManager::Instance(), "game manager"); }
  MenuManager& menu() const { return Require(gm().mManager, "mManager"); }

  SeededRandom random{1};
  MemoryPreferenceStore prefs;
  AdNetwork ads;
  ScriptedPointer pointer;  // no touch: the test calls the game's operations
  GameWorld world{Services{.random = &random, .prefs = &prefs}, {.pointer = pointer, .ads = ads}};
};

TEST_F(ResetGameAdTest, AnEvenOccasionShowsTheLoadedAdAndItsClosingReloads) {
  ASSERT_TRUE(Require(gm().googleInterstitial, "ads").IsInterstitialLoaded());
  prefs.SetInt("interitt", 1);
  menu().StartGame();
  const Weak<GameManager> ended = &gm();
  gm().coin = 90;
  menu().ResetGame();
  EXPECT_EQ(prefs.GetInt("interitt"), 2);
  EXPECT_EQ(prefs.GetInt("Coin"), 90);  // saved before the ad
  EXPECT_TRUE(gm().googleInterstitial->quit);
  EXPECT_TRUE(ended);  // the game stays until the ad closes
  Step(2);
  EXPECT_TRUE(ads.Overlay().visible);
  EXPECT_TRUE(ended);

  ASSERT_TRUE(ads.Close());
  Step(2);
  EXPECT_FALSE(ended);
  Step(40);  // the reload follows the closing by half a second
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(gm().coin, 90);
  EXPECT_TRUE(menu().menuPanel->ActiveSelf());
}

TEST_F(ResetGameAdTest, AnOddOccasionReloadsAtOnceThoughAnAdIsLoaded) {
  ASSERT_TRUE(Require(gm().googleInterstitial, "ads").IsInterstitialLoaded());
  menu().StartGame();
  const Weak<GameManager> ended = &gm();
  menu().ResetGame();
  EXPECT_EQ(prefs.GetInt("interitt"), 1);
  EXPECT_FALSE(ended);
  Step(2);
  EXPECT_FALSE(ads.Overlay().visible);
  EXPECT_NE(GameManager::Instance(), nullptr);
}

}  // namespace
}  // namespace sky
