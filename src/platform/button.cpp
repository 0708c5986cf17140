/*
 * Carries a click to the button's target: the operation is looked up by name at that moment, and a
 * failed lookup only logs.
 */
#include "platform/button.h"

#include "platform/log.h"
#include "platform/node.h"

namespace sky {

void Button::Click() {
  Component* receiver = target.Get();
  if (!receiver) {
    Log::Write("Button '" + GetNode().Name() + "' has no target for '" + operation + "'");
  } else if (!receiver->Call(operation)) {
    Log::Write("Button '" + GetNode().Name() + "': " + TypeNameOf(*receiver) +
               " has no operation '" + operation + "'");
  }
}

}  // namespace sky
