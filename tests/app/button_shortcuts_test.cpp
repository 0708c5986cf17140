/*
 * Checks that a keyboard-style shortcut reaches a button only when a tap could. The fixture builds
 * a canvas with a pause button, wired by operation name to a counting Menu, and a panel that can
 * cover it. The test puts the button in one state after another and compares the click, the
 * reported point and the count.
 */
#include "app/button_shortcuts.h"

#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/node.h"
#include "platform/ui.h"

namespace sky {
namespace {

// Stands in for the real menu and counts the calls, so a click can be told from a mere lookup. The
// button finds PauseGame by its name in the operation table.
class Menu : public Component {
 public:
  int pauses = 0;
  void PauseGame() { ++pauses; }
  OperationTable Operations() const override {
    static constexpr Operation kOps[] = {SKY_OPERATION(Menu, PauseGame)};
    return kOps;
  }
};

class ButtonShortcutsTest : public test::EngineTest {
 protected:
  ButtonShortcutsTest() {
    canvas = &world.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    menu = &canvas->AddComponent<Menu>();
    Node& node = canvas->AddChild("PauseButton");
    node.AddComponent<UiRect>();
    button = &node.AddComponent<Button>();
    button->target = menu;
    button->operation = "PauseGame";
    button->answers_back = true;
    // A full-screen panel drawn over the button, hidden until a case shows it.
    cover = &canvas->AddChild("Panel");
    auto& rect = cover->AddComponent<UiRect>();
    // Anchors at opposite corners with no added size make the panel fill its parent.
    rect.anchor_min = {0.0f, 0.0f};
    rect.anchor_max = {1.0f, 1.0f};
    rect.size = glm::vec2(0.0f);
    cover->AddComponent<Image>();
    cover->SetActive(false);
    Step();
  }
  Node* canvas = nullptr;
  Menu* menu = nullptr;
  Button* button = nullptr;
  Node* cover = nullptr;
};

TEST_F(ButtonShortcutsTest, AShortcutClicksOnlyAButtonThatATapCouldReach) {
  enum class State { kShownOnTop, kNotInteractable, kDisabled, kHidden, kUnderAPanel, kBehindAnAd };
  const struct {
    State state;
    bool clicks;
  } cases[] = {{State::kShownOnTop, true},   {State::kNotInteractable, false},
               {State::kDisabled, false},    {State::kHidden, false},
               {State::kUnderAPanel, false}, {State::kBehindAnAd, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // All five switches are set anew for each case, so nothing carries over from the one before.
    button->interactable = c.state != State::kNotInteractable;
    button->SetEnabled(c.state != State::kDisabled);
    button->GetNode().SetActive(c.state != State::kHidden);
    cover->SetActive(c.state == State::kUnderAPanel);
    world.SetSuspended(c.state == State::kBehindAnAd);
    const int before = menu->pauses;
    EXPECT_EQ(ClickShownButton(world, "PauseGame"), c.clicks);
    // Only asks for the point: the count below must rise by one in total, from ClickShownButton
    // alone.
    EXPECT_EQ(BackButtonPoint(world).has_value(), c.clicks);
    EXPECT_EQ(menu->pauses - before, c.clicks ? 1 : 0);
  }
  // The last case leaves the world suspended. Lifting that makes the button reachable again, so
  // the missing confirm point is due to the button's role and not to the suspension.
  world.SetSuspended(false);
  EXPECT_FALSE(ConfirmButtonPoint(world));  // the pause button answers back only
}

}  // namespace
}  // namespace sky
