#pragma once
// A gun on the floor: its lane, whether a lane move is playing, and its kind.
// Moved by the floor (floor.cpp), fired by the bullet pass in game/bullet_lanes.cpp.

#include <cstdint>

#include "platform/component.h"

namespace sky {

class Gun : public Component {
 public:
  int32_t location = 0;  // lane 1 to 3, or 0 while knocked out
  bool inAnimation = false;
  int32_t type = 0;

  // Called by the move animation when the move ends.
  void EndAnimations();
  // Called by the move animation: root motion on.
  void applyroottrue();

  OperationTable Operations() const override;
};

}  // namespace sky
