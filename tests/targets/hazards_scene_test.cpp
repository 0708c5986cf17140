// Beams and rockets on the real scene, through their own animations: the moments at which
// they strike, the guns they knock out, and the end of the run they bring.

#include <gtest/gtest.h>

#include <string>

#include "game/game_scene_fixture.h"
#include "platform/graphic.h"
#include "playfield/gun.h"
#include "targets/rocket_code.h"

namespace sky {
namespace {

constexpr int kBeamRow = 1;
const glm::vec3 kRest[] = {{-1.95f, 0.2f, 2.07f}, {0.0f, 0.2f, 3.58f}, {1.95f, 0.2f, 2.07f}};

class HazardsSceneTest : public test::GameSceneTest {
 protected:
  // A run under way at `level` with every tutorial page seen. The rows and bullets stand
  // still, so that no sign fires or moves but the ones a test sets off.
  void StartStillRun(int32_t level = 0) {
    prefs.SetInt("TutoVars", 15);
    prefs.SetInt("Level", level);
    LoadGame();
    Step();
    TapButton("StartGame");
    gm().SetEnabled(false);
  }
  Gun& GunAt(int k) const { return *gm().guns[static_cast<size_t>(k)]; }
  Image& Gauge(int k) const { return gm().gunHolder->Child(k).Child(0).RequireComponent<Image>(); }
  void BringSecondGun(int32_t lane) {
    GunAt(1).location = lane;
    GunAt(1).GetNode().SetLocalPosition(kRest[lane - 1]);
    GunAt(1).GetNode().SetActive(true);
  }
  // Fires the beam of the sign of `lane` in a low row; its animation strikes 0.3 s later.
  void FireBeam(int lane) {
    Row(kBeamRow).SetLocalPosition({0.0f, 3.0f, 0.0f});
    SignNode(kBeamRow, lane).SetActive(true);
    SignNode(kBeamRow, lane).Child(Index(SignPart::kBeam)).SetActive(true);
  }
  bool GameOverShown() const { return menu().gameOverPanel->ActiveSelf(); }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(HazardsSceneTest, ABeamOnAGunThatMovesIntoItsLaneMisses) {
  StartStillRun();
  PressLane(2);
  ReleaseLane(1);
  StepSeconds(0.4);
  ASSERT_EQ(GunAt(0).GetNode().LocalPosition(), kRest[0]);
  FireBeam(2);
  StepSeconds(0.1);
  PressLane(1);
  ReleaseLane(2);  // in lane 2 from now on, moving until after the strike
  StepSeconds(0.6);
  EXPECT_TRUE(GunAt(0).GetNode().ActiveSelf());
  EXPECT_EQ(GunAt(0).location, 2);
  EXPECT_FALSE(logs.Contains("GameOverCheck()"));
  EXPECT_FALSE(SignNode(kBeamRow, 2).ActiveSelf()) << "the sign still leaves at the beam's end";
}

TEST_F(HazardsSceneTest, TheSecondGunsKnockOutEndsTheRunHalfASecondLater) {
  StartStillRun();
  BringSecondGun(3);
  Gauge(1).SetFillAmount(1.0f);
  FireBeam(3);
  StepSeconds(0.35);
  EXPECT_FALSE(GunAt(1).GetNode().ActiveSelf());
  EXPECT_EQ(Gauge(1).FillAmount(), 0.0f);
  EXPECT_EQ(logs.CountPrefix("GameOverCheck()"), 1);
  StepSeconds(1.0);
  EXPECT_FALSE(GameOverShown()) << "one gun is still in play";

  FireBeam(2);
  int frames_to_strike = 0;
  while (GunAt(0).GetNode().ActiveSelf() && frames_to_strike < 60) {
    Step();
    ++frames_to_strike;
  }
  ASSERT_FALSE(GunAt(0).GetNode().ActiveSelf());
  StepSeconds(0.45);
  EXPECT_FALSE(GameOverShown());
  StepSeconds(0.1);
  EXPECT_TRUE(GameOverShown());
  EXPECT_FLOAT_EQ(world.GetTime().time_scale, 0.1f);
}

TEST_F(HazardsSceneTest, ARocketOnTheLastGunEndsTheRunAsItsStrikeEnds) {
  StartStillRun(2);        // level 2 starts the strikes
  random.Push(0, 100, 4);  // the first roll, 2 s into the run: lane 2
  RocketCode& rocket = Require(gm().mRocket, "mRocket");
  StepSeconds(2.0);
  ASSERT_TRUE(rocket.GetNode().ActiveSelf());
  EXPECT_EQ(rocket.target, 2);
  EXPECT_EQ(rocket.GetNode().LocalPosition(), glm::vec3(0.0f, -1.42f, 6.6f));
  StepSeconds(1.25);
  EXPECT_FALSE(GunAt(0).GetNode().ActiveSelf()) << "knocked out at the impact";
  EXPECT_EQ(GunAt(0).location, 0);
  EXPECT_FALSE(logs.Contains("GameOverCheck()"));
  EXPECT_FALSE(GameOverShown());
  EXPECT_TRUE(rocket.GetNode().Child(2).ActiveSelf());
  for (int i = 0; i < 120 && rocket.GetNode().ActiveSelf(); ++i) Step();
  EXPECT_TRUE(logs.Contains("GameOverCheck()"));
  EXPECT_TRUE(GameOverShown()) << "at once, in the frame the strike ends";
  EXPECT_TRUE(rocket.GetNode().Child(0).ActiveSelf());
  EXPECT_FALSE(rocket.GetNode().Child(2).ActiveSelf());
  EXPECT_EQ(random.Error(), "");
}

TEST_F(HazardsSceneTest, TheSecondGunEntersAtTheFirstHolderStepOfLevelTen) {
  StartStillRun(10);
  random.Push(0, 3, 1);  // lane 2 is the first gun's: lane 3
  EXPECT_EQ(Gauge(1).FillAmount(), 1.0f);
  ASSERT_FALSE(GunAt(1).GetNode().ActiveSelf());
  Step(3);
  EXPECT_TRUE(GunAt(1).GetNode().ActiveSelf());
  EXPECT_EQ(GunAt(1).location, 3);
  EXPECT_EQ(GunAt(1).GetNode().LocalPosition(), kRest[2]);
  EXPECT_EQ(random.Error(), "");
}

TEST_F(HazardsSceneTest, AGunKnockedOutByARocketReturnsAboutTenSecondsLaterOnAFreeLane) {
  StartStillRun(10);
  Step(3);
  ASSERT_TRUE(GunAt(1).GetNode().ActiveSelf());
  // Only the gun holder from here on, so that no roll comes between the scripted draws.
  gm().StopAllSequences();
  gm().StartSequence(gm().GunHolderCo());
  RocketCode& rocket = Require(gm().mRocket, "mRocket");
  rocket.target = GunAt(1).location;
  rocket.GetNode().SetActive(true);
  while (GunAt(1).GetNode().ActiveSelf()) Step();
  const double impact = world.GetTime().time;
  random.Push(0, 3, 2);  // lane 3 first; lane 3 is free now, unless the first gun is there
  while (!GunAt(1).GetNode().ActiveSelf() && world.GetTime().time - impact < 12.0) Step();
  EXPECT_NEAR(world.GetTime().time - impact, 10.0, 0.15);
  EXPECT_NE(GunAt(1).location, GunAt(0).location);
  EXPECT_EQ(GunAt(1).location, GunAt(0).location == 3 ? 1 : 3);
  EXPECT_FALSE(GameOverShown());
  EXPECT_EQ(random.Error(), "");
}

}  // namespace
}  // namespace sky
