// What the player sees of the hazards and the breaks: a pad on the lane a rocket is about to
// strike, an arrow on a sign about to slide into a gun's lane, a flash when a gun is knocked
// out, and a burst where a sign breaks.

#include <gtest/gtest.h>

#include "game/game_scene_fixture.h"
#include "platform/graphic.h"
#include "platform/visuals.h"
#include "playfield/board_layout.h"
#include "playfield/gun.h"
#include "scene/knockout_flash.h"
#include "scene/scene_animations.h"
#include "scene/scene_geometry.h"
#include "scene/strike_warning.h"
#include "targets/rocket_code.h"

namespace sky {
namespace {

class HazardFeedbackTest : public test::GameSceneTest {
 protected:
  void SetUp() override {
    prefs.SetInt("TutoVars", 15);
    LoadGame();
    Step();
    TapButton("StartGame");
  }
  Node& Pad() const { return Require(world.Find("StrikeWarning/Pad"), "pad"); }
  float FlashAlpha() const {
    return Require(world.Find("Canvas/KnockoutFlash"), "flash").RequireComponent<Image>().color.a;
  }
  static int Frames(float seconds) { return static_cast<int>(seconds * 60.0f) + 1; }
};

TEST_F(HazardFeedbackTest, TheStrikeLaneIsMarkedFromLaunchToImpact) {
  EXPECT_FALSE(Pad().ActiveSelf());
  RocketCode& rocket = *gm().mRocket;
  rocket.target = 3;
  rocket.GetNode().SetActive(true);
  Step();
  ASSERT_TRUE(Pad().ActiveSelf());
  EXPECT_FLOAT_EQ(Pad().LocalPosition().x, scene::kGunRest[2].x);
  Step(Frames(scene::kRocketImpactSeconds));
  EXPECT_FALSE(Pad().ActiveSelf());
}

// The gun stands on lane 2; a row holding only a lane-1 sign will draw it over there.
TEST_F(HazardFeedbackTest, ASignAboutToSlideIntoTheGunsLaneCarriesAnArrowUntilItSlides) {
  Node& arrow = Require(world.Find("SlideWarning/Arrow2"), "arrow");
  Node& row = Row(1);
  for (int lane = 1; lane <= 3; ++lane) SignNode(1, lane).SetActive(lane == 1);
  const glm::vec3 p = row.LocalPosition();
  row.SetLocalPosition({p.x, kFiringHeight + 2.0f, p.z});
  Step();
  EXPECT_FALSE(arrow.ActiveSelf()) << "too high to warn of";
  row.SetLocalPosition({p.x, kFiringHeight + 0.6f, p.z});
  Step();
  ASSERT_TRUE(arrow.ActiveSelf());
  EXPECT_GT(arrow.LocalPosition().x, SignNode(1, 1).WorldPosition().x);  // towards lane 2
  EXPECT_EQ(arrow.RequireComponent<TextMesh>().text, "\u25B6");
  Step(Frames(0.6f / 0.3f));  // the row reaches the firing height at 0.3 units a second
  EXPECT_FALSE(arrow.ActiveSelf());
  EXPECT_TRUE(logs.Contains("UfoMove 2,Sign1"));
}

TEST_F(HazardFeedbackTest, AKnockedOutGunFlashesTheScreenBriefly) {
  EXPECT_EQ(FlashAlpha(), 0.0f);
  Gun& gun = *gm().guns[0];
  gun.GetNode().SetActive(false);
  gun.location = 0;
  Step();
  const float first = FlashAlpha();
  EXPECT_GT(first, 0.3f);
  Step(10);
  EXPECT_LT(FlashAlpha(), first);
  Step(Frames(0.5f));
  EXPECT_EQ(FlashAlpha(), 0.0f);
}

TEST_F(HazardFeedbackTest, ABreakingSignBurstsOutAndFadesEachTimeItBreaks) {
  Node& sign = SignNode(1, 2);
  sign.SetActive(true);
  Node& breakEffect = Require(sign.FindChild("Break"), "break effect");
  Node& burst = Require(breakEffect.FindChild("Burst"), "burst");
  const SpriteRenderer& flash = burst.RequireComponent<SpriteRenderer>();
  for (int breaks = 0; breaks < 2; ++breaks) {
    breakEffect.SetActive(true);
    Step();
    const float start = burst.LocalScale().x;
    EXPECT_GT(flash.color.a, 0.9f);
    Step(Frames(0.2f));
    EXPECT_GT(burst.LocalScale().x, start);
    Step(Frames(0.2f));
    EXPECT_EQ(flash.color.a, 0.0f);
    breakEffect.SetActive(false);
  }
}

}  // namespace
}  // namespace sky
