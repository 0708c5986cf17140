// The floor on the real scene: drags through the camera and the physics, the guns' own
// move animations, pickups on the sign rows and the tutorial pages.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/game_scene_fixture.h"
#include "platform/animator.h"
#include "playfield/gun.h"

namespace sky {
namespace {

const glm::vec3 kRest[] = {{-1.95f, 0.2f, 2.07f}, {0.0f, 0.2f, 3.58f}, {1.95f, 0.2f, 2.07f}};

class FloorSceneTest : public test::GameSceneTest {
 protected:
  // A run under way with every tutorial page seen; the board stands still (no row or
  // bullet passes), so that only the player's touches change it.
  void StartStillRun() {
    prefs.SetInt("TutoVars", 15);
    LoadGame();
    Step();
    TapButton("StartGame");
    gm().SetEnabled(false);
  }
  Gun& GunAt(int k) const { return *gm().guns[static_cast<size_t>(k)]; }
  void BringSecondGun(int32_t lane) {
    GunAt(1).location = lane;
    GunAt(1).GetNode().SetLocalPosition(kRest[lane - 1]);
    GunAt(1).GetNode().SetActive(true);
  }
  // An active bomb in a row standing at local height y, over lane 2.
  Node& PlaceBomb(int row, float y) {
    Row(row).SetLocalPosition({0.0f, y, 0.0f});
    Node& bomb = Slot(row, RowSlot::kBomb);
    bomb.SetLocalPosition({0.0f, -0.1f, -2.6f});
    bomb.SetActive(true);
    return bomb;
  }
  void Tap(const Node& node) {
    const glm::vec2 at = ScreenOf(node.WorldPosition());
    pointer.Press(at);
    Step();
    pointer.Release(at);
    Step();
  }
  void StepUntilRest(int k) {
    for (int i = 0; i < 120 && GunAt(k).inAnimation; ++i) Step();
  }
};

TEST_F(FloorSceneTest, ADragMovesTheGunThroughItsAnimationToItsNewLane) {
  StartStillRun();
  PressLane(2);
  EXPECT_EQ(floor().startingPoint, 2);
  ReleaseLane(3);
  EXPECT_TRUE(logs.Contains("D:3    S:2"));
  EXPECT_EQ(GunAt(0).location, 3) << "the lane changes as the move starts";
  EXPECT_TRUE(GunAt(0).inAnimation);
  // A press while the gun moves is cleared on the next tick.
  PressLane(1);
  EXPECT_EQ(floor().startingPoint, 1);
  Step();
  EXPECT_EQ(floor().startingPoint, 0);
  pointer.Release(ScreenOf(FloorButton(1).WorldPosition()));
  StepUntilRest(0);
  EXPECT_FALSE(GunAt(0).inAnimation);
  EXPECT_EQ(GunAt(0).GetNode().LocalPosition(), kRest[2]);
  EXPECT_TRUE(logs.Contains("gunname=" + GunAt(0).GetNode().Name() + "  tra=(1.95 , 0.2 , 2.07)"));
}

TEST_F(FloorSceneTest, ThreeToOneSwapsTheGunsWithStates31And13) {
  StartStillRun();
  BringSecondGun(1);
  PressLane(2);
  ReleaseLane(3);
  StepUntilRest(0);
  PressLane(3);
  ReleaseLane(1);
  EXPECT_EQ(GunAt(0).GetNode().RequireComponent<Animator>().GetInteger("state"), 31);
  EXPECT_EQ(GunAt(1).GetNode().RequireComponent<Animator>().GetInteger("state"), 13);
  StepUntilRest(0);
  StepUntilRest(1);
  EXPECT_EQ(GunAt(0).GetNode().LocalPosition(), kRest[0]);
  EXPECT_EQ(GunAt(1).GetNode().LocalPosition(), kRest[2]);
}

// Whatever the player does with the finger, the guns stay on the three lanes, never share
// one, and come to rest exactly on their lane.
TEST_F(FloorSceneTest, RandomTouchesNeverTakeAGunOffTheLanes) {
  StartStillRun();
  BringSecondGun(1);
  PlaceBomb(1, 6.0f);
  std::mt19937 dice(20261223);
  std::uniform_int_distribution<int> action(0, 5);
  std::uniform_int_distribution<int> lane(1, 3);
  std::uniform_real_distribution<float> x(0.0f, 720.0f);
  std::uniform_real_distribution<float> y(0.0f, 1280.0f);
  for (int frame = 0; frame < 3000; ++frame) {
    const glm::vec2 anywhere{x(dice), y(dice)};
    const glm::vec2 button = ScreenOf(FloorButton(lane(dice)).WorldPosition());
    switch (action(dice)) {
      case 0:
        pointer.Press(anywhere);
        break;
      case 1:
        pointer.Release(anywhere);
        break;
      case 2:
        pointer.Press(button);
        break;
      case 3:
        pointer.Release(button);
        break;
      case 4:
        pointer.MoveTo(button);
        break;
      default:
        break;
    }
    Step();
    const Gun& a = GunAt(0);
    const Gun& b = GunAt(1);
    for (const Gun* gun : {&a, &b}) {
      ASSERT_GE(gun->location, 1) << "frame " << frame;
      ASSERT_LE(gun->location, 3) << "frame " << frame;
      if (!gun->inAnimation) {
        ASSERT_EQ(gun->GetNode().LocalPosition(), kRest[gun->location - 1]) << "frame " << frame;
      }
    }
    ASSERT_NE(a.location, b.location) << "frame " << frame;
  }
  EXPECT_GT(logs.CountPrefix("D:"), 10) << "the dice moved guns";
}

TEST_F(FloorSceneTest, ATapOnTheBombUnfreezesItsTutorialPage) {
  StartStillRun();
  gm().tuto_2_bomb = false;
  Node& bomb = PlaceBomb(1, 6.0f);
  gm().TutoEnable(1);
  ASSERT_EQ(world.GetTime().time_scale, 0.0f);
  ASSERT_TRUE(gm().tutorialPanel->Child(1).ActiveSelf());
  Tap(bomb);
  EXPECT_EQ(world.GetTime().time_scale, 1.0f);
  EXPECT_FALSE(gm().tutorialPanel->Child(1).ActiveSelf());
  EXPECT_TRUE(logs.Contains("TimeSet"));
  EXPECT_TRUE(bomb.Child(2).ActiveSelf()) << "and the bomb goes off";
}

TEST_F(FloorSceneTest, ABombTappedBeforeItsPageKeepsThePageFromEverShowing) {
  StartStillRun();
  gm().tuto_2_bomb = false;
  Tap(PlaceBomb(1, 6.0f));
  EXPECT_TRUE(gm().tuto_2_bomb);
  gm().StartSequence(gm().TutoEnableCo(1, 8));
  for (int i = 0; i < 9 * 60; ++i) Step();
  EXPECT_FALSE(gm().tutorialPanel->Child(1).ActiveSelf());
  EXPECT_EQ(world.GetTime().time_scale, 1.0f);
}

}  // namespace
}  // namespace sky
