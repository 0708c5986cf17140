// The scene's animation content played on the real scene with the game's components: the
// gun moves, a sign's beam, the rocket strike and the upgrade panel's slides.

#include "scene/scene_animations.h"

#include <gtest/gtest.h>

#include "game/game_scene_fixture.h"
#include "platform/animator.h"
#include "playfield/gun.h"
#include "scene/scene_geometry.h"
#include "targets/rocket_code.h"

namespace sky {
namespace {

class SceneAnimationsTest : public test::GameSceneTest {
 protected:
  void SetUp() override {
    LoadGame();
    Step();
    TapButton("StartGame");
  }
  int Frames(float seconds) const { return static_cast<int>(seconds * 60.0f) + 1; }
  Gun& FirstGun() const { return *gm().guns[0]; }
};

TEST_F(SceneAnimationsTest, AGunDraggedToAnotherLaneGlidesThereAndEndsItsMove) {
  PressLane(2);
  ReleaseLane(3);
  Gun& gun = FirstGun();
  EXPECT_EQ(gun.location, 3);
  EXPECT_TRUE(gun.inAnimation);
  Step(Frames(scene::kGunMoveSeconds / 2));
  const float x = gun.GetNode().LocalPosition().x;
  EXPECT_GT(x, scene::kGunRest[1].x);
  EXPECT_LT(x, scene::kGunRest[2].x);
  Step(Frames(scene::kGunMoveSeconds));
  EXPECT_FALSE(gun.inAnimation);
  EXPECT_EQ(gun.GetNode().LocalPosition(), scene::kGunRest[2]);
  EXPECT_TRUE(logs.Contains("gunname=Gun1  tra=(1.95 , 0.2 , 2.07)"));
  EXPECT_EQ(gun.GetNode().Child(0).LocalPosition(), glm::vec3(0.0f));  // the wobble has stopped
}

// A beam fired above the gun's lane knocks the gun out at the strike and takes its sign
// away at the end, without a break.
TEST_F(SceneAnimationsTest, ABeamStrikesItsLaneAndThenItsSignLeaves) {
  gm().SetEnabled(false);  // the board stands still: only the beam plays
  Node& sign = SignNode(1, 2);
  sign.SetActive(true);
  Node& beam = sign.Child(Index(SignPart::kBeam));
  beam.SetActive(true);
  Step();
  EXPECT_FALSE(beam.Child(Index(BeamPart::kArmedMarker)).ActiveSelf());  // goes out as it fires
  Step(Frames(scene::kBeamStrikeSeconds) - 1);
  EXPECT_EQ(FirstGun().location, 0);
  EXPECT_FALSE(FirstGun().GetNode().ActiveSelf());
  EXPECT_TRUE(sign.ActiveSelf());
  Step(Frames(scene::kBeamEndSeconds - scene::kBeamStrikeSeconds));
  EXPECT_FALSE(sign.ActiveSelf());
}

// The strike hits the gun standing in its lane at the impact and is over well within the
// 12 seconds the scheduler leaves it, with the rocket ready for the next one.
TEST_F(SceneAnimationsTest, ARocketStrikeKnocksOutItsLanesGunAndResetsItself) {
  RocketCode& rocket = *gm().mRocket;
  rocket.target = 2;
  rocket.GetNode().SetActive(true);
  Step(Frames(scene::kRocketImpactSeconds) - 2);
  EXPECT_TRUE(FirstGun().GetNode().ActiveSelf());
  Step(2);
  EXPECT_EQ(FirstGun().location, 0);
  EXPECT_FALSE(rocket.GetNode().Child(0).ActiveSelf());
  EXPECT_TRUE(rocket.GetNode().Child(2).ActiveSelf());  // the destruction effect
  Step(Frames(scene::kRocketEndSeconds - scene::kRocketImpactSeconds));
  Node& node = rocket.GetNode();
  EXPECT_FALSE(node.ActiveSelf());
  EXPECT_TRUE(node.Child(0).ActiveSelf());
  EXPECT_TRUE(node.Child(1).ActiveSelf());
  EXPECT_FALSE(node.Child(2).ActiveSelf());
  EXPECT_TRUE(logs.Contains("GameOverCheck()"));
  EXPECT_LT(scene::kRocketEndSeconds, 12.0f);
}

// The upgrade panel slides on the real clock, so it comes in behind a frozen board.
TEST_F(SceneAnimationsTest, TheUpgradePanelSlidesInAndOutWhilePlayIsFrozen) {
  Node& panel = *gm().upgradePanel;
  Animator& slide = panel.Parent()->RequireComponent<Animator>();
  EXPECT_EQ(panel.LocalPosition(), scene::kUpgradePanelHidden);
  world.GetTime().time_scale = 0.0f;
  slide.SetInteger("state", 1);
  Step(Frames(0.4f));
  EXPECT_EQ(panel.LocalPosition(), scene::kUpgradePanelShown);
  slide.SetInteger("state", 0);
  Step(Frames(0.4f));
  EXPECT_EQ(panel.LocalPosition(), scene::kUpgradePanelHidden);
}

}  // namespace
}  // namespace sky
