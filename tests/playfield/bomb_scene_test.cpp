// A bomb tapped on the real scene breaks the intact signs of its own row.

#include <gtest/gtest.h>

#include <string>

#include "game/game_scene_fixture.h"
#include "targets/floating_sign.h"

namespace sky {
namespace {

constexpr int kBombRow = 1;
constexpr int kOtherRow = 2;

class BombSceneTest : public test::GameSceneTest {
 protected:
  BombSceneTest() {
    prefs.SetInt("TutoVars", 15);
    LoadGame();
    Step();
    TapButton("StartGame");
    gm().SetEnabled(false);  // the rows stand still and no bullet flies
  }
  FloatingSign& Sign(int row, int lane) const {
    return SignNode(row, lane).RequireComponent<FloatingSign>();
  }
  // Dresses the row's three signs with these counts, at local height y.
  void DressRow(int row, float y, const int32_t (&times)[3]) {
    Row(row).SetLocalPosition({0.0f, y, 0.0f});
    for (int lane = 1; lane <= 3; ++lane) {
      Sign(row, lane).Reset();
      Sign(row, lane).times = times[lane - 1];
    }
  }
};

TEST_F(BombSceneTest, TheBombBreaksTheIntactSignsOfItsRowAndScoresWhatTheyHadLeft) {
  DressRow(kBombRow, 6.0f, {12, 3, 30});
  DressRow(kOtherRow, 8.25f, {11, 10, 11});
  Sign(kBombRow, 2).SignHit(3);  // now breaking: its count is 0 and its label hidden
  ASSERT_FALSE(Sign(kBombRow, 2).Part(SignPart::kCountLabel).ActiveSelf());
  Node& bomb = Slot(kBombRow, RowSlot::kBomb);
  bomb.SetLocalPosition({2.0f, -0.1f, -2.6f});
  bomb.SetActive(true);
  const int32_t score = gm().Score;
  logs.Clear();

  const glm::vec2 at = ScreenOf(bomb.WorldPosition());
  pointer.Press(at);
  Step();
  pointer.Release(at);
  Step(7);
  EXPECT_EQ(gm().Score, score + 42);
  EXPECT_TRUE(logs.Contains("BS:" + std::to_string(kBombRow)));
  EXPECT_EQ(logs.CountPrefix("SignHit"), 2) << "the breaking sign is not struck again";
  EXPECT_LE(Sign(kBombRow, 1).times, 0);
  EXPECT_LE(Sign(kBombRow, 3).times, 0);
  for (int lane = 1; lane <= 3; ++lane) {
    SCOPED_TRACE("other row, lane " + std::to_string(lane));
    EXPECT_EQ(Sign(kOtherRow, lane).times, lane == 2 ? 10 : 11);
    EXPECT_TRUE(Sign(kOtherRow, lane).Part(SignPart::kCountLabel).ActiveSelf());
  }
  Step(60);
  EXPECT_FALSE(bomb.ActiveSelf()) << "stored 1.1 s after the tap";
  EXPECT_FALSE(SignNode(kBombRow, 1).ActiveSelf());
  EXPECT_FALSE(SignNode(kBombRow, 3).ActiveSelf());
}

}  // namespace
}  // namespace sky
