// The shared fixture drives the real scene through the real pointer path.

#include "game/game_scene_fixture.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

using GameSceneFixtureTest = test::GameSceneTest;

TEST_F(GameSceneFixtureTest, TappingStartLeavesTheMenuAndStartsPlay) {
  LoadGame();
  Step();
  EXPECT_EQ(world.GetTime().time_scale, 0.0f);
  TapButton("StartGame");
  EXPECT_EQ(world.GetTime().time_scale, 1.0f);
  EXPECT_FALSE(menu().menuPanel->ActiveSelf());
  EXPECT_TRUE(menu().pauseBtn->ActiveSelf());
}

// The floor pads lie on screen, apart from one another, left to right by lane.
TEST_F(GameSceneFixtureTest, FloorButtonsProjectOnScreenInLaneOrder) {
  LoadGame();
  float previous_x = -1.0f;
  for (int lane = 1; lane <= 3; ++lane) {
    const glm::vec2 at = ScreenOf(FloorButton(lane).WorldPosition());
    EXPECT_GT(at.x, previous_x + 100.0f) << "lane " << lane;
    EXPECT_GT(at.y, 0.0f);
    EXPECT_LT(at.x, static_cast<float>(world.GetScreen().width));
    previous_x = at.x;
  }
}

}  // namespace
}  // namespace sky
