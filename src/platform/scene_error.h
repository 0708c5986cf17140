#pragma once
// A missing scene reference or an unreadable value stops the component call that meets it:
// the call throws, the engine catches it at the component boundary, logs it and goes on.

#include <stdexcept>
#include <string_view>

namespace sky {

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws the SceneError of a missing reference. Out of line, so that Require stays small
// enough to inline: the game follows its references many times a frame.
[[noreturn]] void ThrowMissingReference(std::string_view reference);

// The target of a scene reference, or a SceneError naming the reference.
template <class T>
T& Require(T* target, std::string_view reference) {
  if (!target) ThrowMissingReference(reference);
  return *target;
}

}  // namespace sky
