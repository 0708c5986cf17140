#pragma once
// Handlers for the primary pointer entering an interface element, being released over it
// and leaving it (interface_system.h says when each is called).

#include <functional>

#include "platform/component.h"

namespace sky {

class PointerEvents : public Component {
 public:
  std::function<void()> on_enter;
  std::function<void()> on_up;
  std::function<void()> on_exit;
};

}  // namespace sky
