#pragma once
// An on-screen button: a click (press and release over the same button) calls a named
// operation on its target component.

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace sky {

class Button : public Component {
 public:
  Weak<Component> target;
  std::string operation;
  bool interactable = true;

  // Pressed on and still held over the button: for drawing it pressed.
  bool IsPressed() const { return pressed_; }
  // What a click does: calls the operation; a missing target or operation is logged.
  void Click();

 private:
  friend class InterfaceSystem;
  bool pressed_ = false;
};

}  // namespace sky
