/*
 * Draws small scenes offscreen and checks the renderer by the colours of chosen pixels. A test
 * builds nodes in the fixture's world, calls Draw, which ticks the world before reading the frame
 * back, and counts red or white pixels where the camera or the canvas should put them. A matching
 * count where nothing should be drawn guards against a picture that is merely full of that colour.
 * Pixel coordinates run from the bottom left, as the camera's screen points do, and count
 * rectangles exclude their upper edge.
 */
#include "platform/sdl_gl/gl_renderer.h"

#include <gtest/gtest.h>

#include <set>

#include "helpers/board_scene.h"
#include "offscreen_gl.h"
#include "platform/ads/interstitial_ad.h"

namespace sky {
namespace {

using test::BoardScene;
using test::Frame;
using test::IsRed;
using test::IsWhite;

class GlRendererTest : public test::OffscreenGlTest {
 protected:
  // Ten units from the origin on the z axis, so boxes around z = 0 are in view and the origin
  // falls on the middle of the screen.
  Camera& AddCamera() {
    Node& eye = world.CreateNode("Camera");
    eye.SetLocalPosition({0, 0, 10});
    return eye.AddComponent<Camera>();
  }
  Node& AddRedBox(glm::vec3 position) {
    Node& node = world.CreateNode("Box");
    node.SetLocalPosition(position);
    auto& mesh = node.AddComponent<MeshRenderer>();
    mesh.material = test::MakeMaterial({1, 0, 0, 1}, {0.6f, 0, 0});
    return node;
  }
  Node& AddCanvas() {
    Node& canvas = world.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    return canvas;
  }
  // Drops the depth and cuts the fraction off.
  static glm::ivec2 Pixel(glm::vec3 screen) { return {int(screen.x), int(screen.y)}; }
};

TEST_F(GlRendererTest, BoardFrameShowsTheSceneNotJustTheSky) {
  test::BuildBoardScene(world);
  const Frame frame = Draw(3);
  std::set<int> colours;
  frame.Count({0, 0}, {kWidth, kHeight}, [&](glm::ivec4 p) {
    colours.insert(p.r << 16 | p.g << 8 | p.b);
    return true;
  });
  // A plain sky gradient or a cleared screen should stay below this many different colours.
  EXPECT_GT(colours.size(), 200u);
  // The floor in the lower part, grey, not the sky's blue.
  const glm::ivec4 floor = frame.At(kWidth / 8, kHeight / 8);
  EXPECT_LT(std::abs(floor.b - floor.r), 60) << floor.r << " " << floor.g << " " << floor.b;
  // The scene has to reach the screen as several draw calls, not as one background.
  EXPECT_GT(view.Renderer().DrawCalls(), 4);
}

TEST_F(GlRendererTest, AMeshIsDrawnWhereTheCameraProjectsIt) {
  const Camera& camera = AddCamera();
  struct Case {
    glm::vec3 position;
    glm::ivec2 screen;
  };
  // Positions left, right, above, below and further away, then a screen of another shape: 300 x
  // 400 has an aspect of 0.75, 360 x 640 one of 0.5625.
  for (const Case& c : {Case{{0, 0, 0}, {kWidth, kHeight}}, Case{{-1.5f, 3, 0}, {kWidth, kHeight}},
                        Case{{2, -2, -5}, {kWidth, kHeight}}, Case{{1.5f, 1, 0}, {300, 400}}}) {
    SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << "," << c.position.z
                                    << " on " << c.screen.x << "x" << c.screen.y);
    // Has to come before both the drawing and the projection, as the expected pixel depends on the
    // screen's size. Only the world's screen changes, not the window, and 300 x 400 fits within
    // it.
    Resize(c.screen.x, c.screen.y);
    Node& box = AddRedBox(c.position);
    const Frame frame = Draw();
    const glm::ivec2 at = Pixel(camera.WorldToScreenPoint(c.position));
    // The square has 6 x 6 = 36 pixels, so nearly all of it must be red.
    EXPECT_GT(frame.Count(at - 3, at + 3, IsRed), 30);
    // Same height, opposite side: a box left of the middle is checked against x = 350 on the wide
    // screen, any other against x = 10.
    const glm::ivec2 away(at.x < c.screen.x / 2 ? c.screen.x - 10 : 10, at.y);
    EXPECT_EQ(frame.Count(away - 3, away + 3, IsRed), 0);
    // The world is shared by all cases, so a box left behind would put red into the next one's
    // frame.
    box.Destroy();
    world.Tick(1.0 / 60.0);
  }
}

TEST_F(GlRendererTest, ASignsCountIsWrittenOnItWhereTheCameraProjectsIt) {
  const BoardScene board = test::BuildBoardScene(world);
  Frame frame = Draw();
  const glm::ivec2 at = Pixel(board.camera->WorldToScreenPoint(board.sign->WorldPosition()));
  // The square is 24 x 24 pixels; the glyphs need to cover only a small part of it.
  const int written = frame.Count(at - 12, at + 12, IsWhite);
  EXPECT_GT(written, 15);
  // In front of the sign, on its lane, nothing is white.
  EXPECT_EQ(frame.Count(at - glm::ivec2(12, 52), at + glm::ivec2(12, -28), IsWhite), 0);
  board.count->text.clear();
  frame = Draw();
  // With the text gone the white goes too, which shows that it was the count and not the sign.
  EXPECT_EQ(frame.Count(at - 12, at + 12, IsWhite), 0);
}

TEST_F(GlRendererTest, InterfaceTextIsDrawnInItsRectangleAsAligned) {
  Node& canvas = AddCanvas();
  Node& label = test::AddUi(canvas, "Label", {0, 0}, {300, 80});
  auto& text = label.AddComponent<Text>();
  text.text = "88";
  text.font_size = 60;
  // On a 360 x 640 screen the canvas scale is 0.5: the rectangle spans 150 x 40 pixels.
  const glm::ivec2 min(105, 300);
  // The label is centred on the screen: 180 plus or minus 75 across, 320 plus or minus 20 up.
  const glm::ivec2 max(255, 340);
  // Each alignment is paired with the third of the rectangle, counted from the left, that should
  // hold the digits.
  for (const auto& [alignment, third] :
       {std::pair{TextAlignment::kLeft, 0}, std::pair{TextAlignment::kCenter, 1},
        std::pair{TextAlignment::kRight, 2}}) {
    SCOPED_TRACE(third);
    text.alignment = alignment;
    const Frame frame = Draw();
    for (int t = 0; t < 3; ++t) {
      // The thirds start at x = 105, 155 and 205.
      const glm::ivec2 from(min.x + 50 * t, min.y);
      const int white = frame.Count(from, from + glm::ivec2(50, 40), IsWhite);
      if (t == third) {
        EXPECT_GT(white, 40) << "third " << t;
      } else {
        // Leaves room for a few edge pixels of a glyph that reach into the next third.
        EXPECT_LT(white, 5) << "third " << t;
      }
    }
    EXPECT_EQ(frame.Count({0, max.y + 2}, {kWidth, kHeight}, IsWhite), 0);
  }
}

TEST_F(GlRendererTest, ImagesShowTheirFillAmountFromTheirFillDirection) {
  Node& canvas = AddCanvas();
  auto& image = test::AddUi(canvas, "Bar", {0, 0}, {400, 400}).AddComponent<Image>();
  image.color = {1, 0, 0, 1};
  image.SetFillAmount(0.5f);
  // 200 x 200 pixels around the centre; the first quarter is filled, the last is not.
  struct Case {
    FillDirection direction;
    glm::ivec2 filled;
    glm::ivec2 empty;
  };
  // The image spans x 80 to 280 and y 220 to 420, so a half fill ends at x = 180 or y = 320. The
  // radial fill is expected to cover the right of the centre first.
  for (const Case& c : {Case{FillDirection::kLeftToRight, {90, 320}, {260, 320}},
                        Case{FillDirection::kRightToLeft, {260, 320}, {90, 320}},
                        Case{FillDirection::kBottomToTop, {180, 230}, {180, 400}},
                        Case{FillDirection::kTopToBottom, {180, 400}, {180, 230}},
                        Case{FillDirection::kRadial, {230, 320}, {130, 320}}}) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    image.fill_direction = c.direction;
    const Frame frame = Draw();
    // 10 x 10 = 100, so every pixel of the block must be red.
    EXPECT_EQ(frame.Count(c.filled - 5, c.filled + 5, IsRed), 100);
    EXPECT_EQ(frame.Count(c.empty - 5, c.empty + 5, IsRed), 0);
  }
}

TEST_F(GlRendererTest, APressedButtonIsDrawnDarkerAndAnInactiveOneFaded) {
  Node& canvas = AddCanvas();
  Node& node = test::AddUi(canvas, "Button", {0, 0}, {200, 200});
  // White gives a red channel of 255 when untinted, so any darkening shows in that one channel.
  node.AddComponent<Image>().color = {1, 1, 1, 1};
  auto& button = node.AddComponent<Button>();
  const glm::ivec2 centre(kWidth / 2, kHeight / 2);
  const int idle = Draw().At(centre.x, centre.y).r;
  pointer.Press(glm::vec2(centre));
  const int pressed = Draw().At(centre.x, centre.y).r;
  pointer.Release(glm::vec2(centre));
  // The pointer is let go first, so the shade measured next is that of the inactive state and not
  // of a press.
  button.interactable = false;
  const int inactive = Draw().At(centre.x, centre.y).r;
  EXPECT_EQ(idle, 255);
  EXPECT_LT(pressed, 200);
  EXPECT_LT(inactive, 200);
}

TEST_F(GlRendererTest, TheAdOverlayCoversTheGameAndShowsItsCloseControlWhenAvailable) {
  Node& canvas = AddCanvas();
  // At a canvas scale of 0.5 this fills the whole 360 x 640 screen, so any red pixel later means
  // that the game shows through.
  test::AddUi(canvas, "Red", {0, 0}, {720, 1280}).AddComponent<Image>().color = {1, 0, 0, 1};
  const std::unique_ptr<InterstitialAd> ad = ads.CreateInterstitial("house");
  ad->LoadAd({});
  // Loading gets at most 60 ticks, one second of game time, so an ad that never loads fails the
  // assertion instead of hanging the test.
  for (int i = 0; i < 60 && !ad->IsLoaded(); ++i) world.Tick(1.0 / 60.0);
  ASSERT_TRUE(ad->IsLoaded());
  ASSERT_TRUE(ad->Show());
  Frame frame = Draw(2);
  EXPECT_EQ(frame.Count({0, 0}, {kWidth, kHeight}, IsRed), 0);
  // A copy taken once: both checks look at the same spot, before and after the control becomes
  // available.
  const ScreenRect close = ads.Overlay().close_control;
  const glm::ivec2 centre((close.min + close.max) * 0.5f);
  EXPECT_FALSE(ads.Overlay().close_available);
  EXPECT_EQ(frame.Count(centre - 2, centre + 2, IsWhite), 0);
  // 240 ticks are four seconds of game time, enough for the close control to appear.
  frame = Draw(60 * 4);
  ASSERT_TRUE(ads.Overlay().close_available);
  // All of the 4 x 4 pixels.
  EXPECT_EQ(frame.Count(centre - 2, centre + 2, IsWhite), 16);
}

TEST_F(GlRendererTest, EachPlayOfAParticleSystemThrowsABurstThatFades) {
  AddCamera();
  Node& node = world.CreateNode("Burst");
  auto& system = node.AddComponent<ParticleSystem>();
  system.material = test::MakeMaterial({1, 0.5f, 0.1f, 1});
  Frame frame = Draw();
  // There was no call to Play: the first drawn tick alone must throw the burst, once and in full.
  EXPECT_EQ(view.Renderer().Particles().LiveCount(), ParticleField::kBurst);
  const glm::ivec2 centre(kWidth / 2, kHeight / 2);
  EXPECT_GT(frame.Count(centre - 40, centre + 40, [](glm::ivec4 p) { return p.r > 200; }), 20);
  frame = Draw(90);  // a second and a half: every particle has faded
  EXPECT_EQ(view.Renderer().Particles().LiveCount(), 0);
  // One frame is drawn in the stopped state before Play. The exact count at the end shows that the
  // second play throws one new burst.
  system.Stop();
  Draw();
  system.Play();
  Draw();
  EXPECT_EQ(view.Renderer().Particles().LiveCount(), ParticleField::kBurst);
}

}  // namespace
}  // namespace sky
