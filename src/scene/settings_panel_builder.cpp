/*
 * Lays the panel out as rows of labels and buttons and connects the controls in both directions. A
 * button carries the name of an operation to call on Settings or, for BACK, on the menu. The value
 * texts go the other way: the row helpers return them and Settings keeps pointers to them.
 * Settings has to exist before the rows, because their buttons take it as their target.
 */
#include "scene/settings_panel_builder.h"

#include <string>

#include "menus/menu_manager.h"
#include "menus/settings.h"
#include "platform/node.h"
#include "scene/scene_look.h"
#include "scene/ui_kit.h"

namespace sky::scene {
namespace {

constexpr float kTitleFont = 84.0f;
constexpr float kFont = 36.0f;
constexpr Placement kTitle{{700.0f, 120.0f}, kCentre, {0.0f, 300.0f}};
constexpr glm::vec2 kLabelSize{300.0f, 70.0f};
constexpr float kLabelX = -170.0f;
constexpr glm::vec2 kStepButton{70.0f, 70.0f};
constexpr glm::vec2 kSwitchButton{220.0f, 70.0f};
constexpr float kControlX = 170.0f;   // the centre of a row's controls
// Controls are 70 wide, so around the centre at 170 the minus button spans 50 to 120, the value
// 135 to 205 and the plus button 220 to 290, with gaps of 15.
constexpr float kStepOffset = 85.0f;  // the - and + buttons either side of the value
constexpr float kFirstRowY = 150.0f;
constexpr float kRowPitch = 100.0f;
constexpr glm::vec2 kWideButton{440.0f, 84.0f};

// Rows count downwards from 0: row 0 sits at 150, row 3 at -150 and row 5, the last one used, at
// -350.
float RowY(int row) { return kFirstRowY - kRowPitch * static_cast<float>(row); }

void AddLabel(Node& panel, const char* caption, int row) {
  AddText(panel, std::string(caption) + "Label", caption, kFont,
          {kLabelSize, kCentre, {kLabelX, RowY(row)}})
      .alignment = TextAlignment::kLeft;
}

// CAPTION   [-] value [+]
Text& AddVolumeRow(Node& panel, Settings& settings, const char* caption, const char* down,
                   const char* up, int row) {
  AddLabel(panel, caption, row);
  const float y = RowY(row);
  // The operation's name also names the node, as in MusicDownButton, which keeps the two rows'
  // buttons distinct.
  AddButton(panel, std::string(down) + "Button", "-", settings, down,
            {kStepButton, kCentre, {kControlX - kStepOffset, y}});
  AddButton(panel, std::string(up) + "Button", "+", settings, up,
            {kStepButton, kCentre, {kControlX + kStepOffset, y}});
  return AddText(panel, std::string(caption) + "Value", "100", kFont,
                 {kStepButton, kCentre, {kControlX, y}});
}

// CAPTION   [ON]: the button's label is the value.
Text& AddSwitchRow(Node& panel, Settings& settings, const char* caption, const char* operation,
                   int row) {
  AddLabel(panel, caption, row);
  Button& button = AddButton(panel, std::string(operation) + "Button", "ON", settings, operation,
                             {kSwitchButton, kCentre, {kControlX, RowY(row)}});
  // AddButton gives the button's node a single child, the label, so child 0 is the text to
  // rewrite. Another child added ahead of the label would break this lookup.
  return button.GetNode().Child(0).RequireComponent<Text>();
}

// Over the whole panel, catching the pointer, so that only YES or NO can be tapped.
Node& AddConfirmation(Node& panel, Settings& settings) {
  Node& confirm = AddFill(panel, "ConfirmReset");
  AddImage(confirm, kPanelDim);
  AddText(confirm, "Question", "Reset all progress?", kFont * 1.5f,
          {{680.0f, 80.0f}, kCentre, {0.0f, 160.0f}});
  AddText(confirm, "Detail", "Level, coins, record and upgrades start over.", kFont * 0.8f,
          {{680.0f, 60.0f}, kCentre, {0.0f, 90.0f}});
  AddButton(confirm, "YesButton", "YES, RESET", settings, "ResetProgress",
            {kWideButton, kCentre, {0.0f, -20.0f}});
  // Enter and Escape take the answer that keeps the progress.
  Button& no = AddButton(confirm, "NoButton", "NO", settings, "KeepProgress",
                         {kWideButton, kCentre, {0.0f, -120.0f}});
  no.answers_confirm = no.answers_back = true;
  confirm.SetActive(false);
  return confirm;
}

}  // namespace

void BuildSettingsPanel(Node& canvas, MenuManager& menu) {
  // The component goes on the menu's node, not the panel's, so hiding the panel does not
  // deactivate the node that carries it.
  auto& settings = menu.GetNode().AddComponent<Settings>();
  Node& panel = AddDimPanel(canvas, "SettingsPanel", false);
  AddText(panel, "Title", "SETTINGS", kTitleFont, kTitle);
  settings.musicTxt = &AddVolumeRow(panel, settings, "MUSIC", "MusicDown", "MusicUp", 0);
  settings.effectsTxt = &AddVolumeRow(panel, settings, "EFFECTS", "EffectsDown", "EffectsUp", 1);
  settings.fullScreenTxt = &AddSwitchRow(panel, settings, "FULL SCREEN", "FullScreenSwitch", 2);
  settings.adsTxt = &AddSwitchRow(panel, settings, "ADS", "AdsSwitch", 3);
  AddButton(panel, "ResetButton", "RESET PROGRESS", settings, "AskResetProgress",
            {kWideButton, kCentre, {0.0f, RowY(4)}});
  Button& back = AddButton(panel, "BackButton", "BACK", menu, "CloseSettings",
                           {kWideButton, kCentre, {0.0f, RowY(5)}});
  back.answers_confirm = back.answers_back = true;
  // Built after the rows and buttons that it has to cover.
  settings.confirmPanel = &AddConfirmation(panel, settings);
  menu.settingsPanel = &panel;
  menu.settings = &settings;
}

}  // namespace sky::scene
