#pragma once
// The top-level states of a run: main menu, play, pause, game over and the reset; the
// pause menu's ways out of a run and into the settings; and the upgrade purchases of the
// level-up panel.

#include <cstdint>

#include "platform/component.h"
#include "platform/sequence.h"

namespace sky {

class GameOverCard;
class Node;
class Settings;
class UpgradeCards;

class MenuManager : public Component {
 public:
  Node* pausePanel = nullptr;
  Node* menuPanel = nullptr;
  Node* pauseBtn = nullptr;
  Node* gameOverPanel = nullptr;
  Node* lvlUp = nullptr;
  Node* settingsPanel = nullptr;
  Settings* settings = nullptr;
  GameOverCard* gameOverCard = nullptr;
  UpgradeCards* upgradeCards = nullptr;
  // The scene a restart loads: play starts at once instead of at the main menu.
  bool playOnLoad = false;

  // Freezes play behind the main menu; with playOnLoad, starts the run in the first frame.
  void Start() override;

  void StartGame();
  void PauseGame();
  void ResumeGame();
  void GameOver();
  void ResetGame();
  // From PauseGame to ResumeGame: the pause menu, or the settings or help opened from it.
  bool IsPaused() const { return paused_; }
  // Awaited by what must not come up over the pause menu (the pause button acts before the
  // frame's sequences): a level-up, a game over, a tutorial page.
  auto UntilResumed() const {
    return WaitUntil([this] { return !paused_; });
  }

  // The pause menu and the game-over card (pause_menu.cpp). Leaving a run keeps what closing
  // the window keeps: the progress saved at the last game over and the upgrades bought.
  void RestartRun();
  void MainMenu();
  void QuitGame();
  void OpenSettings();
  void CloseSettings();
  void Retry();  // the game-over card's: the reset at once, then straight into the next run

  // Upgrade purchases (upgrade_purchases.cpp).
  void PowerUp();
  void SpeedUp();
  void LaserUp();
  int32_t getPowerUpCoin(int32_t nextPower) const;
  int32_t getSpeedUpCoin(int32_t nextSpeed) const;
  int32_t getLaserUpCoin(int32_t nextLaser) const;

  OperationTable Operations() const override;

 private:
  void Reload(int scene);
  Sequence GameOverAfterResume();

  Node* settingsFrom_ = nullptr;  // the panel the settings were opened from
  bool resetting_ = false;        // a retry already ran the reset
  bool retry_ = false;
  bool paused_ = false;
};

}  // namespace sky
