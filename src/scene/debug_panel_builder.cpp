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
constexpr float kColumnX = 70.0f;     // fields left of the centre, buttons right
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
      {{300.0f, -2.0f * kFirstRowY + kRowPitch * (kRows - 1)}, kLeft, {170.0f, 0.0f}});
  AddImage(panel, kHudBack);
  for (int row = 0; row < static_cast<int>(kControls.size()); ++row) {
    AddControl(panel, kControls[static_cast<size_t>(row)], row);
  }
  AddButton(panel, "TestButton", "Test", gm, "BtnTest",
            {{2.0f * kControlSize.x + 10.0f, kControlSize.y}, kTop, {0.0f, RowY(kRows - 1)}});
  panel.SetActive(shown);
}

}  // namespace sky::scene
