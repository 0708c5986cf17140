#pragma once
// A text input field of the interface. The desktop backend will type into it; game code
// and tests read and set its text.

#include <string>

#include "platform/component.h"

namespace sky {

class InputField : public Component {
 public:
  std::string text;
};

}  // namespace sky
