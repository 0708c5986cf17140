/*
 * Checks how a UiRect turns anchors, size and node positions into a rectangle in screen pixels,
 * and how setting a screen position works back to a node position. The fixture puts a canvas in
 * the world, and most tests build elements under it. They then change the screen size without
 * touching the elements, so the layout has to follow the current size whenever it is read.
 */
#include "platform/ui_rect.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/node.h"

namespace sky {
namespace {

using test::EngineTest;

class UiRectTest : public EngineTest {
 protected:
  // CanvasNode() takes root 0, so no other root node may come before this canvas.
  UiRectTest() { world.CreateNode("Canvas").AddComponent<Canvas>(); }

  // The position is an offset in canvas units from the anchors, which by default both lie in the
  // middle of the parent.
  UiRect& Element(Node& parent, const char* name, glm::vec2 position, glm::vec2 size,
                  glm::vec2 anchor_min = glm::vec2(0.5f), glm::vec2 anchor_max = glm::vec2(0.5f)) {
    Node& node = parent.AddChild(name);
    node.SetLocalPosition({position, 0.0f});
    auto& rect = node.AddComponent<UiRect>();
    rect.size = size;
    rect.anchor_min = anchor_min;
    rect.anchor_max = anchor_max;
    return rect;
  }
  Node& CanvasNode() { return world.Root(0); }
  void Resize(int w, int h) { world.GetScreen() = {w, h}; }
};

void ExpectRect(const Rect& rect, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(rect.min.x, min.x, 1e-3f);
  EXPECT_NEAR(rect.min.y, min.y, 1e-3f);
  EXPECT_NEAR(rect.max.x, max.x, 1e-3f);
  EXPECT_NEAR(rect.max.y, max.y, 1e-3f);
}

struct ScreenCase {
  int width, height;
  float scale;
};
// Each scale is the smaller of width / 720 and height / 1280: for 1280 by 720 that is 720 / 1280 =
// 0.5625.
constexpr ScreenCase kScreens[] = {{720, 1280, 1.0f}, {1080, 1920, 1.5f}, {1280, 720, 0.5625f}};

TEST_F(UiRectTest, LayoutFollowsTheScreenInCanvasUnits) {
  UiRect& pointer = Element(CanvasNode(), "Pointer", {-205, -576}, {100, 50});
  UiRect& corner = Element(CanvasNode(), "Pause", {-50, -50}, {100, 100}, {1, 1}, {1, 1});
  // Anchors at opposite corners stretch the panel over its parent, so a size of 0 means exactly as
  // large as the canvas.
  UiRect& panel = Element(CanvasNode(), "Panel", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  Node& group = panel.GetNode().AddChild("Group");  // no rectangle of its own
  group.SetLocalPosition({10, 0, 0});
  // Group has no rectangle, so the label's anchors refer to the panel, with the group's offset
  // added: 10 units from the left edge and 20 above the middle.
  UiRect& label = Element(group, "Label", {0, 20}, {40, 40}, {0, 0.5f}, {0, 0.5f});
  for (const ScreenCase& s : kScreens) {
    SCOPED_TRACE(s.width);
    Resize(s.width, s.height);
    const glm::vec2 screen(s.width, s.height);
    const glm::vec2 centre = screen / 2.0f;
    EXPECT_NEAR(CanvasNode().GetComponent<Canvas>()->Scale(), s.scale, 1e-6f);
    // The centre at -205 with half the width of 100 gives -255 to -155, and -576 with half of 50
    // gives -601 to -551, all from the middle of the screen.
    ExpectRect(pointer.ScreenRect(), centre + glm::vec2(-255, -601) * s.scale,
               centre + glm::vec2(-155, -551) * s.scale);
    ExpectRect(corner.ScreenRect(), screen - 100.0f * s.scale, screen);
    ExpectRect(panel.ScreenRect(), {0, 0}, screen);
    const glm::vec2 label_centre(10 * s.scale, centre.y + 20 * s.scale);
    ExpectRect(label.ScreenRect(), label_centre - 20.0f * s.scale, label_centre + 20.0f * s.scale);
  }
}

TEST_F(UiRectTest, APortraitLayoutScalesProportionally) {
  UiRect& pointer = Element(CanvasNode(), "Pointer", {-205, -576}, {100, 50});
  Resize(720, 1280);
  // Both screens have the same proportions, so the position as a fraction of the screen must not
  // change.
  const glm::vec2 small = pointer.ScreenPosition() / glm::vec2(720, 1280);
  Resize(1080, 1920);
  const glm::vec2 large = pointer.ScreenPosition() / glm::vec2(1080, 1920);
  EXPECT_NEAR(small.x, large.x, 1e-6f);
  EXPECT_NEAR(small.y, large.y, 1e-6f);
}

TEST_F(UiRectTest, SetScreenPositionPutsTheCentreOnThePixel) {
  // The frame is itself off centre, so the pointer's position has to be worked out relative to its
  // parent and not to the canvas.
  UiRect& frame = Element(CanvasNode(), "Page", {0, 100}, {300, 300});
  UiRect& pointer = Element(frame.GetNode(), "Pointer", {0, 0}, {80, 80});
  for (const ScreenCase& s : kScreens) {
    SCOPED_TRACE(s.width);
    Resize(s.width, s.height);
    pointer.SetScreenPosition({300, 200});
    EXPECT_NEAR(pointer.ScreenPosition().x, 300, 1e-3f);
    EXPECT_NEAR(pointer.ScreenPosition().y, 200, 1e-3f);
    const glm::vec3 before = pointer.GetNode().LocalPosition();
    pointer.SetScreenPosition(pointer.ScreenPosition() - glm::vec2(0, 100));
    // A move of 100 pixels is 100 / scale canvas units, about 177.8 at a scale of 0.5625. The x
    // value is compared exactly because a vertical move must not disturb it.
    EXPECT_NEAR(pointer.GetNode().LocalPosition().y, before.y - 100 / s.scale, 1e-3f);
    EXPECT_EQ(pointer.GetNode().LocalPosition().x, before.x);
  }
}

TEST_F(UiRectTest, AnElementOutsideACanvasIsASceneFault) {
  auto& loose = world.CreateNode("Loose").AddComponent<UiRect>();
  EXPECT_THROW(loose.ScreenRect(), SceneError);
}

}  // namespace
}  // namespace sky
