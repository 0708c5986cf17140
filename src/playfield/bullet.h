#pragma once

#include <cstdint>

#include "platform/component.h"

namespace sky {

// A bullet of a lane's stream; `type` is the kind of the gun that fired it.
// Driven by the bullet pass in game/bullet_lanes.cpp; a sign hears its hit (floating_sign.cpp).
class Bullet : public Component {
 public:
  int32_t type = 0;
};

}  // namespace sky
