#pragma once
// dynamic_cast for components, remembering for each component class whether it is a T.
// libstdc++'s dynamic_cast compares class names with strcmp along the class chain, which
// made the interface's search of its elements, run on every frame, the frame's largest
// cost. A class's answer never changes, so it is asked once per class and target.

#include <array>
#include <cstddef>
#include <typeinfo>
#include <utility>

#include "platform/component.h"

namespace sky {

// Answers remembered per target type: more than the game has component classes, so that a
// class met for the first time late in play takes no heap memory. Classes past it are cast
// every time.
inline constexpr std::size_t kRememberedComponentClasses = 128;

// The walk of the remembered answers, out of line: the caller's own class test stays small
// enough to inline where the game looks components up every frame.
template <class T>
[[gnu::noinline]] T* RememberedComponentCast(Component* component, const std::type_info* type) {
  // One list per target type and thread: the classes seen so far and their answers.
  thread_local std::array<std::pair<const std::type_info*, bool>, kRememberedComponentClasses>
      known{};
  thread_local std::size_t count = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (known[i].first == type) return known[i].second ? static_cast<T*>(component) : nullptr;
  }
  T* cast = dynamic_cast<T*>(component);
  if (count < known.size()) known[count++] = {type, cast != nullptr};
  return cast;
}

template <class T>
T* ComponentCast(Component* component) {
  if (!component) return nullptr;
  const std::type_info* type = &typeid(*component);
  // Most lookups ask for the component's own class: no list to walk for those.
  if (type == &typeid(T)) return static_cast<T*>(component);
  return RememberedComponentCast<T>(component, type);
}

template <class T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace sky
