#pragma once
// The top-level states of a run: main menu, play, pause, game over and the reset; and the
// upgrade purchases of the level-up panel.

#include <cstdint>

#include "platform/component.h"

namespace sky {

class Node;

class MenuManager : public Component {
 public:
  Node* pausePanel = nullptr;
  Node* menuPanel = nullptr;
  Node* pauseBtn = nullptr;
  Node* gameOverPanel = nullptr;
  Node* lvlUp = nullptr;

  void Start() override;  // freezes play behind the main menu

  void StartGame();
  void PauseGame();
  void ResumeGame();
  void GameOver();
  void ResetGame();

  // Upgrade purchases (upgrade_purchases.cpp).
  void PowerUp();
  void SpeedUp();
  void LaserUp();
  int32_t getPowerUpCoin(int32_t nextPower) const;
  int32_t getSpeedUpCoin(int32_t nextSpeed) const;
  int32_t getLaserUpCoin(int32_t nextLaser) const;

  OperationTable Operations() const override;
};

}  // namespace sky
