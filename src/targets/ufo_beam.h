#pragma once
// The beam a low sign fires down its lane; its animation calls beamShot at the strike and
// beamDisable at the end.
// Fired by the row pass in game/sign_rows.cpp, which shows it.

#include "platform/component.h"

namespace sky {

class UFOBeam : public Component {
 public:
  void beamShot();
  void beamDisable();
  void GameOverCheck();

  OperationTable Operations() const override;
};

}  // namespace sky
