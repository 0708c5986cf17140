#include "app/key_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/keyboard_game.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/visuals.h"
#include "playfield/floor.h"
#include "playfield/gun.h"

namespace sky {
namespace {

class KeyControlsTest : public ::testing::Test {
 protected:
  KeyControlsTest() {
    game.Prefs().SetInt("TutoVars", 15);  // no tutorial page in the way
    game.Launch();
    game.Step();
  }
  GameManager& gm() { return *game.Game(); }
  MenuManager& menu() { return *game.Menus(); }
  Gun& GunAt(int k) { return *gm().guns[static_cast<size_t>(k)]; }
  glm::vec2 PadPoint(int lane) {
    const Node& pad = gm().floor->GetNode().Child(1).Child(lane - 1);
    return glm::vec2(game.GetWorld().MainCamera()->WorldToScreenPoint(pad.WorldPosition()));
  }
  bool Lit(int lane) {
    const Floor& floor = *gm().floor;
    const Node& pad = floor.GetNode().Child(1).Child(lane - 1);
    return pad.RequireComponent<MeshRenderer>().material == floor.FBtnSelectedMat;
  }
  void Start() { game.Key(GameKey::kConfirm); }
  // Until the guns stand still again.
  void LetGunsSettle() {
    for (int i = 0; i < 600 && (GunAt(0).inAnimation || GunAt(1).inAnimation); ++i) game.Step();
  }

  test::KeyboardGame game{1};
  LogCapture logs;
};

struct Outcome {
  std::vector<std::string> lines;
  int32_t gun0 = 0;
  int32_t gun1 = 0;
  bool lit_while_picked = false;
};

// A fresh game at level 10 (both guns in play) where the first gun goes to lane `first`,
// then the pick at `from` and the drop at `to`, by keys or by a finger.
Outcome Move(int from, int to, bool by_keys) {
  const GameKey lane_key[] = {GameKey::kLane1, GameKey::kLane2, GameKey::kLane3};
  test::KeyboardGame game{1};
  game.Prefs().SetInt("TutoVars", 15);
  game.Prefs().SetInt("Level", 10);
  game.Launch();
  game.Key(GameKey::kConfirm);
  game.Step(30);  // the second gun joins
  const Floor& floor = *game.Game()->floor;
  const auto pad = [&](int lane) -> glm::vec2 {
    const Node& node = floor.GetNode().Child(1).Child(lane - 1);
    return glm::vec2(game.GetWorld().MainCamera()->WorldToScreenPoint(node.WorldPosition()));
  };
  Outcome outcome;
  LogCapture logs;
  if (by_keys) {
    game.Key(lane_key[from - 1]);
    const Node& lit = floor.GetNode().Child(1).Child(from - 1);
    outcome.lit_while_picked =
        lit.RequireComponent<MeshRenderer>().material == floor.FBtnSelectedMat;
    game.Key(lane_key[to - 1]);
  } else {
    game.Finger().Press(pad(from));
    game.Step(2);
    game.Finger().Release(pad(to));
    game.Step(2);
  }
  outcome.lines = logs.Lines();
  outcome.gun0 = game.Game()->guns[0]->location;
  outcome.gun1 = game.Game()->guns[1]->location;
  return outcome;
}

// Lane keys make the drag a finger would make: the same lines, moves and swaps.
TEST(KeyControlsMoveTest, LaneKeysMoveAGunExactlyAsADragDoes) {
  for (int from = 1; from <= 3; ++from) {
    for (int to = 1; to <= 3; ++to) {
      SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
      const Outcome finger = Move(from, to, false);
      const Outcome keys = Move(from, to, true);
      EXPECT_EQ(keys.lines, finger.lines);
      EXPECT_EQ(keys.gun0, finger.gun0);
      EXPECT_EQ(keys.gun1, finger.gun1);
      EXPECT_TRUE(keys.lit_while_picked) << "the picked lane shows";
    }
  }
}

TEST_F(KeyControlsTest, ArrowsStepThePickedGunAndKeepItPicked) {
  Start();
  const int32_t start = GunAt(0).location;  // the scene starts the gun on the middle lane
  ASSERT_EQ(start, 2);
  game.Key(GameKey::kRight);  // nothing picked: picks the gun
  EXPECT_EQ(game.Keys().PickedLane(), 2);
  EXPECT_EQ(GunAt(0).location, 2);
  game.Key(GameKey::kRight);
  EXPECT_EQ(GunAt(0).location, 3);
  EXPECT_TRUE(GunAt(0).inAnimation);
  LetGunsSettle();
  game.Step(2);
  EXPECT_EQ(game.Keys().PickedLane(), 3);
  EXPECT_TRUE(Lit(3));
  game.Key(GameKey::kRight);  // no lane beyond the third
  EXPECT_EQ(GunAt(0).location, 3);
  game.Key(GameKey::kLeft);
  game.Key(GameKey::kLeft);
  LetGunsSettle();
  game.Key(GameKey::kLeft);
  LetGunsSettle();
  EXPECT_EQ(GunAt(0).location, 1);
}

// Confirm is the panel's main button, back the way out; each only where its button shows.
TEST_F(KeyControlsTest, ConfirmAndBackPressTheButtonsOfTheStateShown) {
  EXPECT_TRUE(menu().menuPanel->ActiveSelf());
  game.Key(GameKey::kBack);  // the menu has no way back
  EXPECT_TRUE(menu().menuPanel->ActiveSelf());
  game.Key(GameKey::kConfirm);
  EXPECT_FALSE(menu().menuPanel->ActiveSelf());
  EXPECT_EQ(game.GetWorld().GetTime().time_scale, 1.0f);
  game.Key(GameKey::kConfirm);  // play has no main button
  EXPECT_FALSE(menu().pausePanel->ActiveSelf());
  game.Key(GameKey::kBack);
  EXPECT_TRUE(menu().pausePanel->ActiveSelf());
  game.Key(GameKey::kBack);
  EXPECT_FALSE(menu().pausePanel->ActiveSelf());
  game.Key(GameKey::kBack);
  game.Key(GameKey::kConfirm);  // RESUME is the pause panel's main button too
  EXPECT_FALSE(menu().pausePanel->ActiveSelf());
  EXPECT_EQ(game.GetWorld().GetTime().time_scale, 1.0f);
  const int32_t sound = gm().soundV;
  game.Key(GameKey::kSound);
  EXPECT_NE(gm().soundV, sound);
}

TEST_F(KeyControlsTest, TheHelpPageOpensFromTheMenuAndThePausePanelAndClosesBack) {
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "menu");
    if (paused) {
      game.Key(GameKey::kConfirm);
      game.Key(GameKey::kBack);
    }
    Node& opener = *(paused ? menu().pausePanel : menu().menuPanel);
    const Button& help = opener.Child(opener.ChildCount() - 1).RequireComponent<Button>();
    ASSERT_EQ(help.operation, "ShowHelp");
    game.Tap(help.GetNode().RequireComponent<UiRect>().ScreenPosition());
    Node* page = game.GetWorld().Find("Canvas/HelpPanel");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->ActiveSelf());
    game.Key(GameKey::kConfirm);  // not PLAY or RESUME under it: the page's own BACK
    EXPECT_FALSE(page->ActiveSelf());
    EXPECT_TRUE(opener.ActiveSelf());
  }
}

}  // namespace
}  // namespace sky
