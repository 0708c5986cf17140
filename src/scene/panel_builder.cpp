#include "scene/panel_builder.h"

#include <array>
#include <initializer_list>
#include <string>

#include "game/game_manager.h"
#include "game/tuto_part.h"
#include "game/tutorial_step.h"
#include "menus/game_over_card.h"
#include "menus/menu_manager.h"
#include "menus/upgrade_cards.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "scene/settings_panel_builder.h"
#include "scene/ui_kit.h"

namespace sky::scene {
namespace {

constexpr float kTitleFont = 84.0f;
constexpr float kHintFont = 30.0f;
constexpr float kEntryNameFont = 30.0f;
constexpr float kEntryLevelFont = 80.0f;
constexpr float kPriceFont = 34.0f;
constexpr Placement kTitle{{700.0f, 120.0f}, kCentre, {0.0f, 300.0f}};
constexpr Placement kHint{{680.0f, 80.0f}, kCentre, {0.0f, 210.0f}};
// A tutorial page may stay up under a panel: its hint keeps to a band of its own above the
// panels' titles, under the score and rank.
constexpr Placement kTutorialHint{{680.0f, 80.0f}, kCentre, {0.0f, 430.0f}};
constexpr glm::vec2 kWideButton{360.0f, 110.0f};
// The level-up panel's button sits below the upgrade panel that slides in over it, and
// above the floor pads, so that a tap on it does not also land on a pad.
constexpr Placement kContinueButton{kWideButton, kCentre, {0.0f, -330.0f}};
// Menus of several buttons stack them under the title, clear of the floor pads.
// Their last slot, under the stack, is the help page's HELP button (help_page_builder.cpp).
constexpr glm::vec2 kMenuButton{340.0f, 76.0f};
constexpr float kMenuPitch = 90.0f;
constexpr float kPauseMenuTop = 130.0f;
constexpr float kMainMenuTop = -50.0f;
// The game-over card: the score, the record and "new record", the retry button under it.
constexpr Placement kCardPlace{{480.0f, 270.0f}, kCentre, {0.0f, 20.0f}};
constexpr float kCardFont = 48.0f;
constexpr glm::vec2 kCardLine{440.0f, 64.0f};
constexpr Placement kRetryButton{kWideButton, kCentre, {0.0f, -240.0f}};

void AddTitle(Node& panel, std::string title, std::string hint) {
  AddText(panel, "Title", std::move(title), kTitleFont, kTitle);
  AddText(panel, "Hint", std::move(hint), kHintFont, kHint);
}

struct MenuEntry {
  const char* name;
  const char* label;
  const char* operation;
  bool confirm = false;  // Enter and Space press it
  bool back = false;     // Escape presses it
};

void AddMenuButtons(Node& panel, MenuManager& menu, float top,
                    std::initializer_list<MenuEntry> entries) {
  float y = top;
  for (const MenuEntry& entry : entries) {
    Button& button = AddButton(panel, entry.name, entry.label, menu, entry.operation,
                               {kMenuButton, kCentre, {0.0f, y}});
    button.answers_confirm = entry.confirm;
    button.answers_back = entry.back;
    y -= kMenuPitch;
  }
}

Node& AddMenuPanel(Node& canvas, MenuManager& menu) {
  Node& panel = AddDimPanel(canvas, "MenuPanel", true);
  AddTitle(panel, "SKY LANES", "Drag a gun to another lane. Break the signs.");
  AddMenuButtons(panel, menu, kMainMenuTop,
                 {{"StartButton", "PLAY", "StartGame", true, false},
                  {"SettingsButton", "SETTINGS", "OpenSettings"},
                  {"QuitButton", "QUIT", "QuitGame"}});
  return panel;
}

Node& AddPausePanel(Node& canvas, MenuManager& menu) {
  Node& panel = AddDimPanel(canvas, "PausePanel", false);
  AddTitle(panel, "PAUSED", "The board waits for you.");
  AddMenuButtons(panel, menu, kPauseMenuTop,
                 {{"ResumeButton", "RESUME", "ResumeGame", true, true},
                  {"SettingsButton", "SETTINGS", "OpenSettings"},
                  {"RestartButton", "RESTART RUN", "RestartRun"},
                  {"MainMenuButton", "MAIN MENU", "MainMenu"},
                  {"QuitButton", "QUIT", "QuitGame"}});
  return panel;
}

Node& AddGameOverPanel(Node& canvas, MenuManager& menu) {
  Node& panel = AddDimPanel(canvas, "GameOverPanel", false);
  AddTitle(panel, "GAME OVER", "Your level and coins are saved.");
  Node& face = AddElement(panel, "Card", kCardPlace);
  AddImage(face, kCardFace, false);
  auto& card = panel.AddComponent<GameOverCard>();
  card.scoreTxt =
      &AddText(face, "Score", "SCORE 0", kCardFont, {kCardLine, kCentre, {0.0f, 80.0f}});
  card.recordTxt = &AddText(face, "Record", "RECORD 0", kCardFont, {kCardLine, kCentre, {}});
  Text& beaten =
      AddText(face, "NewRecord", "NEW RECORD!", kCardFont, {kCardLine, kCentre, {0.0f, -80.0f}});
  beaten.color = kGold;
  card.newRecord = &beaten.GetNode();
  AddButton(panel, "RetryButton", "RETRY", menu, "Retry", kRetryButton);
  menu.gameOverCard = &card;
  return panel;
}

Node& AddLevelUpPanel(Node& canvas, GameManager& gm, MenuManager& menu) {
  Node& panel = AddDimPanel(canvas, "LevelUpPanel", false);
  AddTitle(panel, "LEVEL UP!", "Spend your coins on upgrades.");
  AddButton(panel, "ContinueButton", "CONTINUE", gm, "LvlUpDisable", kContinueButton)
      .answers_confirm = true;
  auto& cards = panel.AddComponent<UpgradeCards>();
  cards.note = &panel.Child(1).RequireComponent<Text>();
  cards.faceColour = kCardFace;
  cards.priceColour = kPriceTag;
  cards.disabledColour = kDisabledFace;
  menu.upgradeCards = &cards;
  return panel;
}

struct UpgradeEntry {
  const char* name;
  const char* caption;
  const char* operation;
};

constexpr std::array<UpgradeEntry, 3> kUpgradeEntries{{
    {"BulletPower", "POWER", "PowerUp"},
    {"BulletSpeed", "SPEED", "SpeedUp"},
    {"LaserPower", "LASER", "LaserUp"},
}};
// Three cards side by side, each a button: the name on top, the level, the price tag below.
constexpr glm::vec2 kUpgradePanelSize{690.0f, 320.0f};
constexpr glm::vec2 kEntrySize{210.0f, 300.0f};
constexpr float kEntryPitch = 230.0f;
constexpr glm::vec2 kPriceSize{170.0f, 56.0f};
constexpr Placement kPriceTagPlace{kPriceSize, kBottom, {0.0f, 40.0f}};
constexpr Placement kPriceTextPlace{kPriceSize, kCentre, {}};
constexpr Placement kEntryLevelPlace{{180.0f, 100.0f}, kCentre, {0.0f, 30.0f}};
constexpr Placement kEntryNamePlace{{200.0f, 40.0f}, kTop, {0.0f, -30.0f}};

void AddUpgradeEntry(Node& panel, int index, MenuManager& menu) {
  const UpgradeEntry& entry = kUpgradeEntries[static_cast<size_t>(index)];
  // The cards' look follows the coins (UpgradeCards, on the level-up panel).
  Node& card =
      AddElement(panel, entry.name,
                 {kEntrySize, kCentre, {kEntryPitch * static_cast<float>(index - 1), 0.0f}});
  const auto slot = static_cast<size_t>(index);
  Require(menu.upgradeCards, "upgradeCards").faces[slot] = &AddImage(card, kCardFace);
  MakeButton(card, menu, entry.operation);
  Node& price = AddElement(card, "Price", kPriceTagPlace);
  menu.upgradeCards->priceTags[slot] = &AddImage(price, kPriceTag, false);
  menu.upgradeCards->captions[slot] = entry.caption;
  AddText(price, "PriceTxt", "100", kPriceFont, kPriceTextPlace).color = kTextDark;
  AddText(card, "LevelTxt", "1", kEntryLevelFont, kEntryLevelPlace);
  AddText(card, "Name", entry.caption, kEntryNameFont, kEntryNamePlace);
}

struct TutorialPage {
  const char* name;
  const char* hint;
  glm::vec2 pointer;  // where the pointer starts; the bomb, wormhole and rocket pages move it
  // A tap anywhere closes the page. The pickup pages, which freeze play, have no such
  // control: they let the pointer through and stay until the pickup itself is tapped (or
  // the run is paused and resumed), so a stray tap never leaves the board frozen with
  // nothing on screen.
  bool tap_closes;
};

// Pointers point up from below what they show: the move page at the gun on the middle lane.
constexpr std::array<TutorialPage, kTutorialSteps> kTutorialPages{{
    {"MovePage", "Drag the gun to another lane's pad.", {0.0f, -560.0f}, true},
    {"BombPage", "Tap the bomb: it breaks its whole row.", {0.0f, 0.0f}, false},
    {"WormholePage", "Tap the wormhole: the rows slow down.", {0.0f, 0.0f}, false},
    {"RocketPage", "A rocket strikes this lane. Move away!", {0.0f, -476.0f}, true},
}};
constexpr glm::vec2 kPointerSize{80.0f, 80.0f};

void AddTutorialPage(Node& panel, const TutorialPage& page, const SceneLook& look) {
  Node& node = AddFill(panel, page.name);
  AddImage(node, kClear, page.tap_closes);
  if (page.tap_closes) {
    Button& close = MakeButton(node, node.AddComponent<TutoPart>(), "DisableThis");
    close.answers_confirm = close.answers_back = true;  // it covers the pause button
  }
  Node& pointer = AddElement(node, "Pointer", {kPointerSize, kCentre, page.pointer});
  AddImage(pointer, kGold, false).sprite = look.pointer;
  AddText(node, "Hint", page.hint, kHintFont, kTutorialHint);
  node.SetActive(false);
}

}  // namespace

void BuildMenuPanels(Node& canvas, GameManager& gm, MenuManager& menu) {
  menu.menuPanel = &AddMenuPanel(canvas, menu);
  menu.pausePanel = &AddPausePanel(canvas, menu);
  menu.gameOverPanel = &AddGameOverPanel(canvas, menu);
  menu.lvlUp = &AddLevelUpPanel(canvas, gm, menu);
  BuildSettingsPanel(canvas, menu);
}

void BuildUpgradePanel(Node& canvas, const SceneContent& content, MenuManager& menu,
                       GameManager& gm) {
  Node& holder = AddFill(canvas, "Upgrades");
  holder.AddComponent<Animator>().controller = content.animations.upgrade_panel;
  Node& panel = AddElement(holder, kUpgradePanelName,
                           {kUpgradePanelSize, kCentre, glm::vec2(kUpgradePanelHidden)});
  for (int i = 0; i < static_cast<int>(kUpgradeEntries.size()); ++i) {
    AddUpgradeEntry(panel, i, menu);
  }
  gm.upgradePanel = &panel;
}

void BuildTutorialPanel(Node& canvas, const SceneLook& look, GameManager& gm) {
  Node& panel = AddFill(canvas, "TutorialPanel");
  for (const TutorialPage& page : kTutorialPages) AddTutorialPage(panel, page, look);
  gm.tutorialPanel = &panel;
}

}  // namespace sky::scene
