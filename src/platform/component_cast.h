#pragma once
// dynamic_cast for components, remembering for each component class whether it is a T.
// libstdc++'s dynamic_cast compares class names with strcmp along the class chain, which
// made the interface's search of its elements, run on every frame, the frame's largest
// cost. A class's answer never changes, so it is asked once per class and target.

#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/component.h"

namespace sky {

template <class T>
T* ComponentCast(Component* component) {
  if (!component) return nullptr;
  // One list per target type and thread: the classes seen so far and their answers.
  thread_local std::vector<std::pair<const std::type_info*, bool>> known;
  const std::type_info* type = &typeid(*component);
  for (const auto& [seen, is] : known) {
    if (seen == type) return is ? static_cast<T*>(component) : nullptr;
  }
  T* cast = dynamic_cast<T*>(component);
  known.emplace_back(type, cast != nullptr);
  return cast;
}

template <class T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace sky
