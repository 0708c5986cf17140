#pragma once
// A text input field of the interface. A click focuses it (one field at a time); the
// desktop backend types into the focused one, and Enter clicks its submit button.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"

namespace sky {

class Button;
class World;

class InputField : public Component {
 public:
  std::string text;
  Weak<Button> submit;  // what Enter clicks: the button that reads the field

  bool IsFocused() const { return focused_; }
  // Takes the focus from whichever field had it.
  void Focus();
  void Blur() { focused_ = false; }
  void Type(std::string_view utf8) { text += utf8; }
  // Removes the last character, a whole UTF-8 sequence.
  void Backspace();
  // Clicks the submit button and gives up the focus.
  void Submit();

  void OnDisable() override { Blur(); }

 private:
  bool focused_ = false;
};

// The focused field on screen, or null.
InputField* FocusedField(World& world);

}  // namespace sky
