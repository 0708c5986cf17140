#include "scene/hud_builder.h"

#include <string>

#include "game/game_manager.h"
#include "menus/menu_manager.h"
#include "platform/node.h"
#include "scene/scene_look.h"
#include "scene/ui_kit.h"

namespace sky::scene {
namespace {

constexpr float kBigFont = 48.0f;
constexpr float kFont = 34.0f;
constexpr float kSmallFont = 24.0f;
constexpr float kTopRowY = -46.0f;  // the HUD's top row, from the top edge
constexpr glm::vec2 kIconButton{72.0f, 72.0f};
constexpr glm::vec2 kGaugeSize{24.0f, 170.0f};
constexpr glm::vec2 kGaugeInset{22.0f, 150.0f};  // from the bottom corners

void AddLevelBar(Node& hud, GameManager& gm) {
  Node& bar = AddElement(hud, "LevelBar", {{260.0f, 30.0f}, kTop, {0.0f, kTopRowY}});
  AddImage(bar, kHudBack, false);
  Image& fill = AddImage(AddFill(bar, "Fill"), kLevelFill, false);
  fill.fill_direction = FillDirection::kLeftToRight;
  fill.SetFillAmount(0.0f);
  AddText(bar, "Level", "0", kFont, {{60.0f, 44.0f}, kLeft, {-36.0f, 0.0f}});
  AddText(bar, "NextLevel", "1", kFont, {{60.0f, 44.0f}, kRight, {36.0f, 0.0f}});
  gm.LevelBarUI = &bar;
}

// The score text, with the rank from the record server under it (child 1, its child 0).
void AddScorePanel(Node& hud, GameManager& gm) {
  Node& panel = AddElement(hud, "ScorePanel", {{360.0f, 64.0f}, kTop, {0.0f, -104.0f}});
  gm.ScoreTxt = &AddText(panel, "ScoreTxt", "Record 0", kBigFont, {{360.0f, 64.0f}, kCentre, {}});
  Node& rank = AddElement(panel, "Rank", {{220.0f, 30.0f}, kBottom, {0.0f, -16.0f}});
  AddText(rank, "RankTxt", "-", kSmallFont, {{120.0f, 30.0f}, kCentre, {40.0f, 0.0f}});
  AddText(rank, "Caption", "RANK", kSmallFont, {{100.0f, 30.0f}, kCentre, {-40.0f, 0.0f}});
}

void AddCoins(Node& hud, const SceneLook& look) {
  Node& coins = AddElement(hud, "Coins", {{130.0f, 52.0f}, kTopLeft, {80.0f, kTopRowY}});
  AddImage(coins, kHudBack, false);
  AddText(coins, "CoinTxt", "0", kFont, {{90.0f, 52.0f}, kCentre, {12.0f, 0.0f}});
  Node& marker = AddElement(coins, "CountUp", {{36.0f, 36.0f}, kBottom, {0.0f, -24.0f}});
  AddImage(marker, kGold, false).sprite = look.sparkle;
  marker.SetActive(false);
  Node& icon = AddElement(coins, "CoinIcon", {{30.0f, 30.0f}, kLeft, {20.0f, 0.0f}});
  AddImage(icon, kGold, false).sprite = look.coin;
}

void AddPauseButton(Node& hud, MenuManager& menu) {
  Button& pause = AddButton(hud, "PauseButton", "II", menu, "PauseGame",
                            {kIconButton, kTopRight, {-52.0f, kTopRowY}});
  menu.pauseBtn = &pause.GetNode();
  menu.pauseBtn->SetActive(false);
}

// One gauge per gun, in its gun's colour: gun 0 bottom left, gun 1 bottom right.
void AddGunHolder(Node& hud, const SceneLook& look, GameManager& gm) {
  Node& holder = AddFill(hud, "GunHolder");
  const glm::vec2 corners[] = {kBottomLeft, kBottomRight};
  for (int gun = 0; gun < 2; ++gun) {
    const float side = gun == 0 ? 1.0f : -1.0f;
    Node& slot = AddElement(holder, "Holder" + std::to_string(gun + 1),
                            {kGaugeSize, corners[gun], {kGaugeInset.x * side, kGaugeInset.y}});
    AddImage(slot, kHudBack, false);
    Image& gauge = AddImage(AddFill(slot, "Gauge"), look.kind_colour[gun], false);
    gauge.fill_direction = FillDirection::kBottomToTop;
  }
  gm.gunHolder = &holder;
}

// Its colour shows the sound switch (the game manager tints it).
void AddSoundButton(Node& hud, GameManager& gm) {
  Node& sound = AddElement(hud, "SoundButton", {kIconButton, kTopRight, {-132.0f, kTopRowY}});
  AddImage(sound, kButtonFace);
  MakeButton(sound, gm, "SoundTrigger");
  AddText(sound, "Label", "\u266A", kBigFont, {kIconButton, kCentre, {}});
}

}  // namespace

void BuildHud(Node& canvas, const SceneLook& look, GameManager& gm, MenuManager& menu) {
  Node& hud = AddFill(canvas, "HUD");
  AddLevelBar(hud, gm);
  AddScorePanel(hud, gm);
  AddCoins(hud, look);
  AddPauseButton(hud, menu);
  AddGunHolder(hud, look, gm);
  AddSoundButton(hud, gm);
}

}  // namespace sky::scene
