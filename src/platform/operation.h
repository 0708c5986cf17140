#pragma once
// Operations callable by name: buttons, animation events and delayed calls name an
// argument-less member of a component. Each component class publishes a static table.

#include <span>
#include <string_view>

namespace sky {

class Component;

struct Operation {
  std::string_view name;
  void (*call)(Component&);
};

using OperationTable = std::span<const Operation>;

}  // namespace sky

// One entry of a component's operation table: SKY_OPERATION(GameManager, LvlUpDisable).
#define SKY_OPERATION(Class, Name)                                     \
  ::sky::Operation {                                                   \
#Name, [](::sky::Component & c) { static_cast<Class&>(c).Name(); } \
  }
