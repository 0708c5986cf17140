/*
 * Handles the buttons that leave a run by loading a scene, quit the game, or swap the settings
 * with the panel they were opened from.
 */
#include "game/game_manager.h"
#include "menus/menu_manager.h"
#include "menus/scene_indices.h"
#include "menus/settings.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "platform/world.h"

namespace sky {

void MenuManager::RestartRun() { Reload(kPlayScene); }

void MenuManager::MainMenu() { Reload(kMainScene); }

void MenuManager::QuitGame() { GetWorld().Quit(); }

// From the pause panel or the main menu, whichever is up; the settings' BACK returns there.
void MenuManager::OpenSettings() {
  Node& pause = Require(pausePanel, "pausePanel");
  // Remembered for CloseSettings, which needs OpenSettings to have run first.
  settingsFrom_ = pause.ActiveSelf() ? &pause : &Require(menuPanel, "menuPanel");
  settingsFrom_->SetActive(false);
  Require(settings, "settings").Refresh();
  Require(settingsPanel, "settingsPanel").SetActive(true);
}

void MenuManager::CloseSettings() {
  // Closes a reset confirmation left open, so the next opening starts without it.
  Require(settings, "settings").KeepProgress();
  Require(settingsPanel, "settingsPanel").SetActive(false);
  Require(settingsFrom_, "the panel the settings came from").SetActive(true);
}

void MenuManager::Retry() {
  // Set first: ResetGame reads it to reload kPlayScene instead of kMainScene.
  retry_ = true;
  ResetGame();
}

}  // namespace sky
