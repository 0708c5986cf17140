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
  // Keys that click the button while it is the topmost reachable one that answers them
  // (app/key_controls.h): the main button of a panel answers confirm (PLAY, CONTINUE,
  // RESUME), the way out of a state answers back (pause, resume, close).
  bool answers_confirm = false;
  bool answers_back = false;

  // Pressed on and still held over the button: for drawing it pressed.
  bool IsPressed() const { return pressed_; }
  // What a click does: calls the operation; a missing target or operation is logged.
  void Click();

 private:
  friend class InterfaceSystem;
  bool pressed_ = false;
};

}  // namespace sky
