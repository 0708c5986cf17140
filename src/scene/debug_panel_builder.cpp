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

constexpr float kFont = 22.0f;
constexpr glm::vec2 kControlSize{128.0f, 40.0f};
constexpr float kGap = 6.0f;
// A strip between the rank and the panels' titles, clear of the lanes' lower half and the
// panels' buttons: one column per setting, its field over its button, the click test last.
constexpr int kColumns = 5;
constexpr glm::vec2 kPanelSize{kColumns * (kControlSize.x + kGap) + kGap,
                               2.0f * kControlSize.y + 3.0f * kGap};
constexpr Placement kPanelPlace{kPanelSize, kTop, {0.0f, -236.0f}};
constexpr float kFieldY = (kControlSize.y + kGap) * 0.5f;  // from the strip's middle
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

float ColumnX(int column) {
  return (kControlSize.x + kGap) * (static_cast<float>(column) - (kColumns - 1) * 0.5f);
}

void AddControl(Node& panel, const Control& control, int column) {
  Node& field = AddElement(panel, std::string(control.setter) + "Field",
                           {kControlSize, kCentre, {ColumnX(column), kFieldY}});
  AddImage(field, kFieldFace);
  auto& input = field.AddComponent<InputField>();
  // A click on the field gives it the keyboard.
  field.AddComponent<PointerEvents>().on_up = [&input] { input.Focus(); };
  Node& button = AddElement(panel, std::string(control.setter) + "Button",
                            {kControlSize, kCentre, {ColumnX(column), -kFieldY}});
  AddImage(button, kButtonFace);
  auto& setter = button.AddComponent<DebugSetter>();
  setter.field = &field;
  input.submit = &MakeButton(button, setter, control.setter);
  AddText(button, "Label", control.label, kFont, {kControlSize, kCentre, {}});
}

}  // namespace

void BuildDebugPanel(Node& canvas, GameManager& gm, bool shown) {
  Node& panel = AddElement(canvas, "DebugPanel", kPanelPlace);
  AddImage(panel, kHudBack);
  for (int column = 0; column < static_cast<int>(kControls.size()); ++column) {
    AddControl(panel, kControls[static_cast<size_t>(column)], column);
  }
  AddButton(panel, "TestButton", "Test", gm, "BtnTest",
            {kControlSize, kCentre, {ColumnX(kColumns - 1), -kFieldY}});
  panel.SetActive(shown);
}

}  // namespace sky::scene
