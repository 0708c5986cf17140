// A press on an on-screen control is the control's: the floor behind it never sees it.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "game/game_scene_fixture.h"
#include "platform/collider.h"
#include "platform/ray.h"
#include "playfield/board_layout.h"
#include "playfield/gun.h"

namespace sky {
namespace {

class FloorControlsTest : public test::GameSceneTest {
 protected:
  void Launch() {
    prefs.SetInt("TutoVars", 15);  // no tutorial page in the way
    prefs.SetInt("Coin", 5000);
    LoadGame();
    Step();
  }
  glm::vec2 ControlPoint(std::string_view operation) {
    const Button* button = FindButton(world, operation);
    if (!button) throw SceneError("no control calls " + std::string(operation));
    return button->GetNode().RequireComponent<UiRect>().ScreenPosition();
  }
  // Puts row 0's pickup of `slot` on the camera's ray through a screen point, at its own
  // distance from the camera, so that a tap there would hit it if nothing covered it.
  Node& PickupUnder(glm::vec2 screen, RowSlot slot) {
    Node& pickup = Slot(0, slot);
    pickup.SetActive(true);
    const Ray ray = camera().ScreenPointToRay(screen);
    const float distance = glm::length(pickup.WorldPosition() - ray.origin);
    const glm::vec3 at = ray.origin + glm::normalize(ray.direction) * distance;
    const glm::mat4 to_row = glm::inverse(Row(0).LocalToWorld());
    pickup.SetLocalPosition(glm::vec3(to_row * glm::vec4(at, 1.0f)));
    return pickup;
  }
  bool BombWentOff(const Node& bomb) const {
    return bomb.Child(2).ActiveSelf() || !bomb.RequireComponent<Collider>().IsEnabled();
  }
};

TEST_F(FloorControlsTest, PlayOverAWormholeStartsTheRunAndLeavesTheWormhole) {
  Launch();
  const Node& wormhole = PickupUnder(ControlPoint("StartGame"), RowSlot::kWormhole);
  TapButton("StartGame");
  EXPECT_FALSE(menu().menuPanel->ActiveSelf());
  EXPECT_TRUE(wormhole.ActiveSelf());
  EXPECT_FALSE(gm().wormhole);
}

TEST_F(FloorControlsTest, ResumeOverABombResumesAndLeavesTheBomb) {
  Launch();
  TapButton("StartGame");
  TapButton("PauseGame");
  const Node& bomb = PickupUnder(ControlPoint("ResumeGame"), RowSlot::kBomb);
  TapButton("ResumeGame");
  EXPECT_EQ(world.GetTime().time_scale, 1.0f);
  EXPECT_FALSE(BombWentOff(bomb));
  EXPECT_FALSE(logs.Contains("hitBomb"));
}

TEST_F(FloorControlsTest, AnUpgradeCardOverAWormholeBuysOnlyTheUpgrade) {
  Launch();
  TapButton("StartGame");
  gm().StartSequence(gm().LvlUp());
  for (int frame = 0; frame < 600 && !menu().lvlUp->ActiveSelf(); ++frame) Step();
  ASSERT_TRUE(menu().lvlUp->ActiveSelf());
  Step(120);  // the upgrade panel has slid in
  const int32_t level = gm().bulletSpeedLevel;
  const Node& wormhole = PickupUnder(ControlPoint("SpeedUp"), RowSlot::kWormhole);
  TapButton("SpeedUp");
  EXPECT_EQ(gm().bulletSpeedLevel, level + 1);
  EXPECT_TRUE(wormhole.ActiveSelf());
  EXPECT_FALSE(gm().wormhole);
}

TEST_F(FloorControlsTest, ADragFromAFloorButtonStillMovesTheGun) {
  Launch();
  TapButton("StartGame");
  const Gun& gun = *gm().guns[0];
  const int32_t from = gun.location;
  const int32_t to = from == 1 ? 3 : 1;
  PressLane(from);
  ReleaseLane(to);
  EXPECT_EQ(gun.location, to);
  EXPECT_TRUE(gun.inAnimation);
}

}  // namespace
}  // namespace sky
