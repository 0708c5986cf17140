#pragma once

#include <cstdint>

#include "platform/component.h"

namespace sky {

// A floor button; `number` is its lane, 1 to 3.
class FloorBtn : public Component {
 public:
  int32_t number = 0;
};

}  // namespace sky
