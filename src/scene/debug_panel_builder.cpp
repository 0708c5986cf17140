#include "scene/debug_panel_builder.h"

#include <array>
#include <string>

#include "game/game_manager.h"
#include "platform/node.h"
#include "scene/debug_setter.h"
#include "scene/scene_look.h"
#include "scene/ui_kit.h"

namespace sky::scene {
namespace {

constexpr float kFont = 26.0f;
constexpr glm::vec2 kControlSize{130.0f, 56.0f};
constexpr float kRowPitch = 72.0f;
constexpr float kFirstRowY = -48.0f;  // from the panel's top edge
constexpr float kControlGap = 10.0f;  // between a field and its button
// Fields left of the panel's centre, their buttons right of it.
constexpr float kColumnX = (kControlSize.x + kControlGap) * 0.5f;
constexpr float kPanelWidth = 300.0f;
constexpr float kPanelInset = 170.0f;  // its centre, from the left edge
constexpr glm::vec4 kFieldFace{0.9f, 0.92f, 0.96f, 1.0f};

struct Control {
  const char* setter;  // the DebugSetter (and game manager) operation
  const char* label;
};

constexpr std::array<Control, 4> kControls{{
    {"BulletSpeed", "Bullets"},
    {"BtnSpeedSet", "Rows"},
    {"BtnMinSet", "Min"},
    {"BtnMaxSet", "Max"},
}};

float RowY(int row) { return kFirstRowY - kRowPitch * static_cast<float>(row); }

void AddControl(Node& panel, const Control& control, int row) {
  Node& field = AddElement(panel, std::string(control.setter) + "Field",
                           {kControlSize, kTop, {-kColumnX, RowY(row)}});
  AddImage(field, kFieldFace);
  field.AddComponent<InputField>();
  Node& button = AddElement(panel, std::string(control.setter) + "Button",
                            {kControlSize, kTop, {kColumnX, RowY(row)}});
  AddImage(button, kButtonFace);
  auto& setter = button.AddComponent<DebugSetter>();
  setter.field = &field;
  MakeButton(button, setter, control.setter);
  AddText(button, "Label", control.label, kFont, {kControlSize, kCentre, {}});
}

}  // namespace

void BuildDebugPanel(Node& canvas, GameManager& gm, bool shown) {
  constexpr int kRows = static_cast<int>(kControls.size()) + 1;  // and the click test
  Node& panel = AddElement(
      canvas, "DebugPanel",
      {{kPanelWidth, -2.0f * kFirstRowY + kRowPitch * (kRows - 1)}, kLeft, {kPanelInset, 0.0f}});
  AddImage(panel, kHudBack);
  for (int row = 0; row < static_cast<int>(kControls.size()); ++row) {
    AddControl(panel, kControls[static_cast<size_t>(row)], row);
  }
  AddButton(panel, "TestButton", "Test", gm, "BtnTest",
            {{2.0f * kControlSize.x + kControlGap, kControlSize.y}, kTop, {0.0f, RowY(kRows - 1)}});
  panel.SetActive(shown);
}

}  // namespace sky::scene
