// The autoplay on the real scene, in process, as the headless runner drives it.

#include "app/autoplay.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/game_scene_fixture.h"
#include "playfield/gun.h"
#include "scene/scene_geometry.h"

namespace sky {
namespace {

constexpr int kThreeMinutes = 3 * 60 * 60;

class AutoplayTest : public test::GameSceneTest {
 protected:
  // Plays until `done` holds after a frame, at most `frames` frames; false if it never did.
  bool PlayUntil(int frames, const std::function<bool()>& done) {
    for (int i = 0; i < frames; ++i) {
      player.BeforeFrame(world);
      Step();
      if (done()) return true;
    }
    return false;
  }
  bool Shows(Node* node) const { return GameManager::Instance() && node->ActiveInHierarchy(); }

  Autoplayer player{pointer, nullptr};
};

// Saved coins pay for three upgrades at 100 each; the level-up then leaves them 62 short of
// the next price, so the autoplay buys each upgrade once, closes the panel and plays on.
TEST_F(AutoplayTest, ReachesALevelUpBuysTheCheapestUpgradesThenPlaysOn) {
  prefs.SetInt("Coin", 350);
  LoadGame();
  ASSERT_TRUE(PlayUntil(kThreeMinutes, [&] { return Shows(menu().lvlUp); }))
      << "no level-up within three minutes";
  EXPECT_EQ(gm().Level, 1);
  ASSERT_TRUE(PlayUntil(600, [&] { return !Shows(menu().lvlUp); }));
  EXPECT_EQ(world.GetTime().time_scale, 1.0f);
  EXPECT_EQ(prefs.GetInt("BulletPowerLevel"), 2);
  EXPECT_EQ(prefs.GetInt("LaserLevel"), 2);
  EXPECT_EQ(prefs.GetInt("BulletSpeedLevel"), 2);
  EXPECT_EQ(player.CoinsSpent(), 300);
  EXPECT_LT(gm().coin, 200) << "an affordable upgrade was left";
}

// With both guns in play (a saved level of 10), every gun on the floor stands on a lane, and
// at its lane's rest position whenever it is not moving; the guns do move.
TEST_F(AutoplayTest, NeverMovesAGunOffTheLanes) {
  prefs.SetInt("Level", 10);
  prefs.SetInt("TutoVars", 15);
  LoadGame();
  int moves = 0;
  bool both = false;
  PlayUntil(kThreeMinutes, [&] {
    if (!GameManager::Instance()) return false;
    int shown = 0;
    for (const Gun* gun : gm().guns) {
      if (!gun->GetNode().ActiveInHierarchy()) continue;
      ++shown;
      EXPECT_GE(gun->location, 1);
      EXPECT_LE(gun->location, kLaneCount);
      if (!gun->inAnimation && gun->location >= 1 && gun->location <= kLaneCount) {
        EXPECT_EQ(gun->GetNode().LocalPosition(), scene::kGunRest[gun->location - 1]);
      }
      moves += gun->inAnimation ? 1 : 0;
    }
    both = both || shown == 2;
    return HasFailure();
  });
  EXPECT_TRUE(both);
  EXPECT_GT(moves, 0);
}

}  // namespace
}  // namespace sky
