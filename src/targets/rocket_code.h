#pragma once
// The rocket: its strike animation calls these operations at its moments.
// Set off by the rocket schedule in game/rocket_schedule.cpp.

#include <cstdint>

#include "platform/component.h"

namespace sky {

class RocketCode : public Component {
 public:
  int32_t target = 0;  // the strike lane, 1 to 3

  void RocketSoundOn();
  void DisableChildrens();
  void ActiveDesObj();
  void GameOverCheck();
  void DisableThis();

  OperationTable Operations() const override;
};

}  // namespace sky
