// The real game scene drawn offscreen: the menu and a run show, and the score and the
// signs' counts appear where the interface and the camera put them.

#include <gtest/gtest.h>

#include <set>

#include "game/game_scene_fixture.h"
#include "offscreen_gl.h"
#include "platform/graphic.h"
#include "platform/visuals.h"

namespace sky {
namespace {

using test::Changed;
using test::Frame;

// A skip in SetUp keeps the test body from running, so no test here reaches a view that has no
// renderer.
class GameSceneRenderTest : public test::GameSceneTest {
 protected:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;

  void SetUp() override {
    if (!view.Available()) GTEST_SKIP() << "no GL 3.3 context here: " << view.Error();
    LoadGame();
  }

  // Packs red, green and blue into one int, so (255, 128, 0) becomes 0xFF8000, and leaves alpha
  // out. The lambda returns true only because Count needs a result; the set is what matters.
  static int Colours(const Frame& frame) {
    std::set<int> colours;
    frame.Count({0, 0}, {kWidth, kHeight}, [&](glm::ivec4 p) {
      colours.insert(p.r << 16 | p.g << 8 | p.b);
      return true;
    });
    return static_cast<int>(colours.size());
  }

  // The first TextMesh at or under the node.
  static TextMesh* CountOf(Node& node) {
    // Depth first: the node itself, then each child's whole subtree in order. Null when none of
    // them has a TextMesh.
    if (auto* text = node.GetComponent<TextMesh>()) return text;
    for (int i = 0; i < node.ChildCount(); ++i) {
      if (TextMesh* text = CountOf(node.Child(i))) return text;
    }
    return nullptr;
  }

  // Holds a reference to the base fixture's world and removes its renderer from it when destroyed.
  // As a member of the derived class it goes before the base's members do.
  test::OffscreenView view{world, kWidth, kHeight};
};

TEST_F(GameSceneRenderTest, TheMenuAndARunAreNotBlank) {
  EXPECT_GT(Colours(view.Draw(2)), 100);
  TapButton("StartGame");
  EXPECT_GT(Colours(view.Draw(60)), 100);
}

TEST_F(GameSceneRenderTest, TheScoreIsWrittenInItsRectangle) {
  TapButton("StartGame");
  view.Draw(30);
  Text& score = *gm().ScoreTxt;
  score.text = "888";
  // Redraw runs no tick, so the game can't rewrite the score or move the scene between the two
  // frames.
  const Frame written = view.Redraw();
  score.text.clear();
  const Frame blank = view.Redraw();
  const Rect rect = score.GetNode().RequireComponent<UiRect>().ScreenRect();
  const glm::ivec2 min(rect.min);
  const glm::ivec2 max(rect.max);
  EXPECT_GT(Changed(written, blank, min, max), 50);
  // y counts from the bottom: first the rows below the rectangle, then those above it, over the
  // full width.
  EXPECT_EQ(Changed(written, blank, {0, 0}, {kWidth, min.y}), 0);
  EXPECT_EQ(Changed(written, blank, {0, max.y}, {kWidth, kHeight}), 0);
}

TEST_F(GameSceneRenderTest, EachSignsCountIsWrittenWhereTheCameraShowsTheSign) {
  TapButton("StartGame");
  view.Draw(60);
  int checked = 0;
  for (int row = 0; row < gm().SignsParent->ChildCount(); ++row) {
    for (int lane = 1; lane <= 3; ++lane) {
      Node& sign = SignNode(row, lane);
      TextMesh* count = CountOf(sign);
      const glm::vec3 at = camera().WorldToScreenPoint(sign.WorldPosition());
      // The margin of 30 keeps the 20-pixel box checked below inside the frame: at x = 30 it spans
      // 10 to 50.
      if (!sign.ActiveInHierarchy() || !count || count->text.empty() || at.z <= 0 || at.x < 30 ||
          at.x > kWidth - 30 || at.y < 30 || at.y > kHeight - 30) {
        continue;
      }
      SCOPED_TRACE(testing::Message() << "row " << row << " lane " << lane);
      const Frame written = view.Redraw();
      const std::string text = count->text;
      count->text.clear();
      const Frame blank = view.Redraw();
      count->text = text;
      const glm::ivec2 centre(int(at.x), int(at.y));
      EXPECT_GT(Changed(written, blank, centre - 20, centre + 20), 10);
      // For a sign at y = 300, rows 0 to 239 must stay the same.
      EXPECT_EQ(Changed(written, blank, {0, 0}, {kWidth, centre.y - 60}), 0);
      ++checked;
    }
  }
  // Fails the test if every sign was skipped above.
  EXPECT_GT(checked, 0) << "no sign in view";
}

}  // namespace
}  // namespace sky
