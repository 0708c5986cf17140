#pragma once

#include <cstdint>

#include "platform/component.h"

namespace sky {

// A floor button; `number` is its lane, 1 to 3.
// Passive: the floor's ray cast finds it and the floor lights it (floor.cpp).
class FloorBtn : public Component {
 public:
  int32_t number = 0;
};

}  // namespace sky
