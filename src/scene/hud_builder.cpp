/*
 * Builds the HUD under one full-canvas node and stores in the managers the pointers they need to
 * update it. The game finds several of these nodes by child index, so the order of the calls in
 * BuildHud is fixed, and so is the order of the children within the coins and the score panel. A
 * new element belongs after the existing ones, or the later indices shift.
 */
#include "scene/hud_builder.h"

#include <array>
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

// The top row, left to right: coins, the level bar with its two levels, sound, pause.
constexpr float kTopRowY = -46.0f;  // from the top edge
constexpr glm::vec2 kIconButton{72.0f, 72.0f};
constexpr Placement kCoinsPlace{{130.0f, 52.0f}, kTopLeft, {80.0f, kTopRowY}};
constexpr Placement kCoinTextPlace{{90.0f, 52.0f}, kCentre, {12.0f, 0.0f}};
constexpr Placement kCoinIconPlace{{30.0f, 30.0f}, kLeft, {20.0f, 0.0f}};
constexpr Placement kCountUpPlace{{36.0f, 36.0f}, kBottom, {0.0f, -24.0f}};  // under the coins
constexpr Placement kLevelBarPlace{{260.0f, 30.0f}, kTop, {0.0f, kTopRowY}};
// Centred 36 outside the bar's end and 60 wide, so 6 units stay free between the number's box and
// the bar. The next level mirrors it.
constexpr Placement kLevelPlace{{60.0f, 44.0f}, kLeft, {-36.0f, 0.0f}};
constexpr Placement kNextLevelPlace{{60.0f, 44.0f}, kRight, {36.0f, 0.0f}};
// The sound and pause buttons are 72 wide and their centres 80 apart, which leaves a gap of 8;
// pause ends 16 from the screen's edge.
constexpr Placement kSoundPlace{kIconButton, kTopRight, {-132.0f, kTopRowY}};
constexpr Placement kPausePlace{kIconButton, kTopRight, {-52.0f, kTopRowY}};

// Under the top row: the score, and the rank under it.
constexpr Placement kScorePanelPlace{{360.0f, 64.0f}, kTop, {0.0f, -104.0f}};
constexpr Placement kScorePlace{{360.0f, 64.0f}, kCentre, {}};
// Centred 16 below the score panel's bottom edge and 30 high, so the rank starts 1 unit under the
// panel.
constexpr Placement kRankPlace{{220.0f, 30.0f}, kBottom, {0.0f, -16.0f}};
constexpr Placement kRankTextPlace{{120.0f, 30.0f}, kCentre, {40.0f, 0.0f}};
constexpr Placement kRankCaptionPlace{{100.0f, 30.0f}, kCentre, {-40.0f, 0.0f}};

// The gun holder gauges stand in the bottom corners, beside the floor: gun 0 left, gun 1
// right.
constexpr glm::vec2 kGaugeSize{24.0f, 170.0f};
// The array's length also sets how many gauges AddGunHolder makes. Each gauge's lower end is 150 -
// 85 = 65 above the screen's bottom.
constexpr std::array<Placement, 2> kGaugePlaces{{
    {kGaugeSize, kBottomLeft, {22.0f, 150.0f}},
    {kGaugeSize, kBottomRight, {-22.0f, 150.0f}},
}};

// The manager receives the bar and not its parts, so the children keep a set order: the fill, the
// level, the next level. They start as an empty bar between 0 and 1.
void AddLevelBar(Node& hud, GameManager& gm) {
  Node& bar = AddElement(hud, "LevelBar", kLevelBarPlace);
  AddImage(bar, kHudBack, false);
  Image& fill = AddImage(AddFill(bar, "Fill"), kLevelFill, false);
  fill.fill_direction = FillDirection::kLeftToRight;
  fill.SetFillAmount(0.0f);
  AddText(bar, "Level", "0", kFont, kLevelPlace);
  AddText(bar, "NextLevel", "1", kFont, kNextLevelPlace);
  gm.LevelBarUI = &bar;
}

// The score text, with the rank from the record server under it (child 1, its child 0).
void AddScorePanel(Node& hud, GameManager& gm) {
  Node& panel = AddElement(hud, "ScorePanel", kScorePanelPlace);
  gm.ScoreTxt = &AddText(panel, "ScoreTxt", "Record 0", kBigFont, kScorePlace);
  Node& rank = AddElement(panel, "Rank", kRankPlace);
  AddText(rank, "RankTxt", "-", kSmallFont, kRankTextPlace);
  AddText(rank, "Caption", "RANK", kSmallFont, kRankCaptionPlace);
}

void AddCoins(Node& hud, const SceneLook& look) {
  Node& coins = AddElement(hud, "Coins", kCoinsPlace);
  AddImage(coins, kHudBack, false);
  AddText(coins, "CoinTxt", "0", kFont, kCoinTextPlace);
  Node& marker = AddElement(coins, "CountUp", kCountUpPlace);
  AddImage(marker, kGold, false).sprite = look.sparkle;
  marker.SetActive(false);
  // Added last so that the text and the count-up marker keep their places as children 0 and 1.
  Node& icon = AddElement(coins, "CoinIcon", kCoinIconPlace);
  AddImage(icon, kGold, false).sprite = look.coin;
}

void AddPauseButton(Node& hud, MenuManager& menu) {
  Button& pause = AddButton(hud, "PauseButton", "II", menu, "PauseGame", kPausePlace);
  pause.answers_back = true;
  // The menu keeps the pointer because the button starts hidden and has to be switched on later.
  // Hidden or not, it still holds its index in the HUD.
  menu.pauseBtn = &pause.GetNode();
  menu.pauseBtn->SetActive(false);
}

// Each gauge in its gun's colour.
void AddGunHolder(Node& hud, const SceneLook& look, GameManager& gm) {
  Node& holder = AddFill(hud, "GunHolder");
  for (size_t gun = 0; gun < kGaugePlaces.size(); ++gun) {
    Node& slot = AddElement(holder, "Holder" + std::to_string(gun + 1), kGaugePlaces[gun]);
    AddImage(slot, kHudBack, false);
    // The gun's index picks both the corner and the colour, so kind_colour needs an entry for each
    // gauge.
    Image& gauge = AddImage(AddFill(slot, "Gauge"), look.kind_colour[gun], false);
    gauge.fill_direction = FillDirection::kBottomToTop;
  }
  gm.gunHolder = &holder;
}

// Its colour shows the sound switch (the game manager tints it).
void AddSoundButton(Node& hud, GameManager& gm) {
  Node& sound = AddElement(hud, "SoundButton", kSoundPlace);
  AddImage(sound, kButtonFace);
  MakeButton(sound, gm, "SoundTrigger");
  AddText(sound, "Label", "\u266A", kBigFont, {kIconButton, kCentre, {}});
  // Added after the note, so it is drawn over it, and larger, 67.2 against 48, so that it crosses
  // the whole note.
  AddText(sound, "Muted", "\u2715", kBigFont * 1.4f, {kIconButton, kCentre, {}}).color = kMutedFace;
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
