/*
 * Builds one hidden panel from the kSections table and puts a HELP button on each of the two
 * panels that can open it. BACK and both HELP buttons call operations by name on the same HelpPage
 * component, which holds the panel.
 */
#include "scene/help_page_builder.h"

#include "menus/help_page.h"
#include "menus/menu_manager.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "platform/ui.h"
#include "scene/ui_kit.h"

namespace sky::scene {
namespace {

constexpr float kTitleFont = 72.0f;
constexpr float kHeadingFont = 36.0f;
constexpr float kLineFont = 24.0f;
// Opaque: the page is read over the panel that opened it.
constexpr float kBackdropAlpha = 1.0f;
constexpr Placement kTitle{{700.0f, 100.0f}, kCentre, {0.0f, 540.0f}};
constexpr glm::vec2 kSectionSize{700.0f, 175.0f};
// The four sections are centred at 400, 215, 30 and -155. The last one ends at -242.5, just above
// the BACK button, whose top is at -270; a fifth at this pitch would be centred at -340 and cover
// the button.
constexpr float kFirstSection = 400.0f;
constexpr float kSectionPitch = 185.0f;
// The heading's centre is half its height below the box's top, and the lines' centre half theirs
// above its bottom. Together they fill 174 of the 175 units without overlapping.
constexpr Placement kHeading{{700.0f, 44.0f}, kTop, {0.0f, -22.0f}};
constexpr Placement kLines{{700.0f, 130.0f}, kBottom, {0.0f, 65.0f}};
constexpr glm::vec2 kButtonSize{300.0f, 100.0f};
// Above the floor pads, like the level-up panel's CONTINUE.
constexpr Placement kCloseButton{kButtonSize, kCentre, {0.0f, -320.0f}};
// The slot under the stack of the menu's and the pause panel's buttons (panel_builder.cpp).
constexpr Placement kHelpButton{{340.0f, 76.0f}, kCentre, {0.0f, -320.0f}};

struct Section {
  const char* heading;
  const char* lines;
};

constexpr Section kSections[] = {
    {"MOUSE",
     "Drag from the pad under a gun to another lane's pad.\n"
     "Click a bomb or a wormhole to set it off.\n"
     "Click the buttons."},
    {"TOUCH",
     "The same with a finger: drag a gun from pad to pad,\n"
     "tap a bomb, a wormhole or a button."},
    {"KEYBOARD",
     "1 2 3: pick a gun's lane, then the lane to go to.\n"
     "Left, Right: move the picked gun. Up, Down: other gun.\n"
     "Enter, Space: main button. Esc: pause, resume, back.\n"
     "M: sound. F11: full screen."},
    {"GAMEPAD",
     "D-pad or stick left, right: move the picked gun.\n"
     "D-pad up, down: the other gun.\n"
     "A: main button. B, Start: pause, resume, back."},
};

void AddSection(Node& panel, const Section& section, int index) {
  const float y = kFirstSection - kSectionPitch * static_cast<float>(index);
  Node& box = AddElement(panel, section.heading, {kSectionSize, kCentre, {0.0f, y}});
  AddText(box, "Heading", section.heading, kHeadingFont, kHeading);
  AddText(box, "Lines", section.lines, kLineFont, kLines);
}

}  // namespace

void BuildHelpPage(Node& canvas, const MenuManager& menu) {
  Node& panel = AddDimPanel(canvas, "HelpPanel", false);
  // Replaces the dim panel's own alpha, so this must follow the panel's creation.
  panel.RequireComponent<Image>().color.a = kBackdropAlpha;
  auto& help = canvas.AddComponent<HelpPage>();  // on a node that stays active
  help.helpPanel = &panel;
  AddText(panel, "Title", "CONTROLS", kTitleFont, kTitle);
  int index = 0;
  for (const Section& section : kSections) AddSection(panel, section, index++);
  Button& close = AddButton(panel, "CloseButton", "BACK", help, "HideHelp", kCloseButton);
  // The page has a single way out, so this button takes both the confirm and the back input.
  close.answers_confirm = close.answers_back = true;
  for (Node* opener : {menu.menuPanel, menu.pausePanel}) {
    AddButton(Require(opener, "menu panel"), "HelpButton", "HELP", help, "ShowHelp", kHelpButton);
  }
}

}  // namespace sky::scene
