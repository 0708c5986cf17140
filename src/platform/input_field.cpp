/*
 * Implements focus and editing for text fields. The focus is a flag in each field, so taking it or
 * finding its holder means visiting the elements under the canvases.
 */
#include "platform/input_field.h"

#include "platform/button.h"
#include "platform/interface_system.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sky {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

template <class F>
void ForEachField(World& world, F f) {
  world.Interface().VisitElements([&f](Node& node, const Rect&, const Canvas&) {
    if (InputField* field = node.GetComponent<InputField>()) f(*field);
  });
}

}  // namespace

void InputField::Focus() {
  ForEachField(GetWorld(), [](InputField& field) { field.Blur(); });
  focused_ = true;
}

void InputField::Backspace() {
  while (!text.empty() && IsContinuationByte(text.back())) text.pop_back();
  // The lead byte goes last: for "é" (C3 A9) the loop drops A9 and this line C3.
  if (!text.empty()) text.pop_back();
}

void InputField::Submit() {
  // The focus goes even when the button is gone or not interactable.
  Blur();
  if (Button* button = submit.Get(); button && button->interactable) {
    GetWorld().Guard(*button, "Click", [button] { button->Click(); });
  }
}

InputField* FocusedField(World& world) {
  InputField* focused = nullptr;
  ForEachField(world, [&focused](InputField& field) {
    if (field.IsFocused() && field.IsEnabled()) focused = &field;
  });
  return focused;
}

}  // namespace sky
