/*
 * Connects a component to its world: switching it on and off, calling its operations by name,
 * sequences and delayed calls. Call and Invoke both resolve names through FindOperation, a linear
 * search in which the first match wins. OnDisable and called operations run inside World::Guard.
 */
#include "platform/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/log.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sky {

Component::~Component() {
  // A component that was never put on a node has no world to leave.
  if (node_) node_->GetWorld().Unregister(*this);
}

World& Component::GetWorld() const { return node_->GetWorld(); }
Time& Component::GetTime() const { return GetWorld().GetTime(); }
Random& Component::Rng() const { return GetWorld().Rng(); }
PreferenceStore& Component::Prefs() const { return GetWorld().Prefs(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  node_->InterfaceChanged();
  // Before the first waking, or on an inactive node, the new flag is kept but no hook runs here.
  if (!awake_ || !node_->ActiveInHierarchy()) return;
  World& world = GetWorld();
  if (enabled) {
    world.Wake(*this);
  } else {
    world.Guard(*this, "OnDisable", [this] { OnDisable(); });
  }
}

const Operation* Component::FindOperation(std::string_view name) const {
  for (const Operation& op : Operations()) {
    if (op.name == name) return &op;
  }
  return nullptr;
}

bool Component::Call(std::string_view name) {
  const Operation* op = FindOperation(name);
  if (!op) return false;
  GetWorld().Guard(*this, name, [&] { op->call(*this); });
  // True means that the name was found, not that the operation succeeded.
  return true;
}

void Component::StartSequence(Sequence sequence, SourceLocation origin) {
  GetWorld().Sequences().Start(*this, std::move(sequence), origin);
}

void Component::StopAllSequences() { GetWorld().Sequences().CancelAll(*this); }

void Component::Invoke(std::string_view operation, float delay) {
  const Operation* op = FindOperation(operation);
  // The name is resolved now rather than when the delay ends, so an unknown one is logged at once.
  if (!op) {
    Log::Write("Invoke: " + TypeNameOf(*this) + " has no operation '" + std::string(operation) +
               "'");
    return;
  }
  GetWorld().Invoke(*this, *op, delay);
}

std::string Demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && readable ? readable.get() : mangled;
  // Log lines name the class alone, without its namespaces.
  const size_t scope = name.find('<') == std::string::npos ? name.rfind("::") : std::string::npos;
  // "sky::Button" becomes "Button"; a template's name stays whole, because its last "::" may lie
  // inside the arguments.
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

std::string TypeNameOf(const Component& component) { return Demangle(typeid(component).name()); }

}  // namespace sky
