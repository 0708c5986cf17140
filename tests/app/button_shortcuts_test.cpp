#include "app/button_shortcuts.h"

#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/node.h"
#include "platform/ui.h"

namespace sky {
namespace {

// Stands in for the menu: pausing shows the resume button and hides the pause button.
class Menu : public Component {
 public:
  Node* pause_button = nullptr;
  Node* resume_button = nullptr;
  int pauses = 0;
  int resumes = 0;
  int sound_switches = 0;
  void PauseGame() {
    ++pauses;
    pause_button->SetActive(false);
    resume_button->SetActive(true);
  }
  void ResumeGame() {
    ++resumes;
    pause_button->SetActive(true);
    resume_button->SetActive(false);
  }
  void SoundTrigger() { ++sound_switches; }
  OperationTable Operations() const override {
    static constexpr Operation kOps[] = {SKY_OPERATION(Menu, PauseGame),
                                         SKY_OPERATION(Menu, ResumeGame),
                                         SKY_OPERATION(Menu, SoundTrigger)};
    return kOps;
  }
};

class ButtonShortcutsTest : public test::EngineTest {
 protected:
  ButtonShortcutsTest() {
    Node& canvas = world.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    menu = &canvas.AddComponent<Menu>();
    menu->pause_button = &AddButton(canvas, "PauseGame");
    menu->resume_button = &AddButton(canvas, "ResumeGame");
    menu->resume_button->SetActive(false);
    Step();
  }
  Node& AddButton(Node& canvas, const char* operation) {
    Node& node = canvas.AddChild(operation);
    node.AddComponent<UiRect>();
    auto& button = node.AddComponent<Button>();
    button.target = menu;
    button.operation = operation;
    return node;
  }
  Menu* menu = nullptr;
};

TEST_F(ButtonShortcutsTest, TogglePauseClicksWhicheverOfPauseAndResumeIsShown) {
  EXPECT_TRUE(TogglePause(world));
  EXPECT_EQ(menu->pauses, 1);
  EXPECT_EQ(menu->resumes, 0);
  EXPECT_TRUE(TogglePause(world));
  EXPECT_EQ(menu->pauses, 1);
  EXPECT_EQ(menu->resumes, 1);
}

TEST_F(ButtonShortcutsTest, HiddenOrInactiveButtonsAreNotClicked) {
  EXPECT_FALSE(ClickShownButton(world, "SoundTrigger"));  // no such button
  menu->pause_button->RequireComponent<Button>().interactable = false;
  EXPECT_FALSE(ClickShownButton(world, "PauseGame"));
  menu->pause_button->SetActive(false);
  EXPECT_FALSE(TogglePause(world));
  EXPECT_EQ(menu->pauses + menu->resumes, 0);
}

}  // namespace
}  // namespace sky
