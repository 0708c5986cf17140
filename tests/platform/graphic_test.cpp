/*
 * Checks that an image's fill amount is held between 0 and 1, and that texts and images keep what
 * is written to them. The second test writes through slash-separated paths from the root and reads
 * back through child indexes, so both routes must end at the same components.
 */
#include "platform/graphic.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/node.h"

namespace sky {
namespace {

TEST(Image, FillAmountStaysWithinZeroToOne) {
  struct Case {
    float set, read;
  };
  for (const Case& c :
       {Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}, Case{1.0f, 1.0f}, Case{1.004f, 1.0f}}) {
    Image image;
    image.SetFillAmount(c.set);
    EXPECT_EQ(image.FillAmount(), c.read) << c.set;
  }
}

class ElementState : public test::EngineTest {};

// Game code reaches elements through the tree and reads back what it wrote.
TEST_F(ElementState, TextsAndImagesKeepWhatTheGameSetsOnThem) {
  Node& hud = world.CreateNode("Canvas").AddChild("HUD");
  hud.AddChild("LevelBar").AddComponent<Image>();
  hud.AddChild("Coins").AddComponent<Text>();
  world.Find("Canvas/HUD/LevelBar")->RequireComponent<Image>().SetFillAmount(0.4f);
  world.Find("Canvas/HUD/LevelBar")->RequireComponent<Image>().color = {0.2352f, 0.2352f, 0.2352f,
                                                                        0.4f};
  world.Find("Canvas/HUD/Coins")->RequireComponent<Text>().text = "107";
  // Children keep the order they were added in, so index 0 is LevelBar and index 1 is Coins.
  EXPECT_EQ(hud.Child(0).RequireComponent<Image>().FillAmount(), 0.4f);
  EXPECT_EQ(hud.Child(0).RequireComponent<Image>().color.a, 0.4f);
  EXPECT_EQ(hud.Child(1).RequireComponent<Text>().text, "107");
}

}  // namespace
}  // namespace sky
