#pragma once
// A component: behaviour attached to a scene node. The engine calls its life-cycle hooks
// in creation order (see world.h for the frame): Awake when its node first becomes active
// in the hierarchy, OnEnable each time it becomes active and enabled, Start once before its
// first frame tick, Update on every frame, OnTriggerEnter from the physics step.

#include <string>
#include <string_view>

#include "platform/handle.h"
#include "platform/operation.h"
#include "platform/sequence.h"
#include "platform/source_location.h"

namespace sky {

class Collider;
class Node;
class PreferenceStore;
class Random;
class World;
struct SequenceState;
struct Time;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node& GetNode() const { return *node_; }
  World& GetWorld() const;
  Time& GetTime() const;
  Random& Rng() const;
  PreferenceStore& Prefs() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on a node that is active in the hierarchy. Inline, as the engine asks it of
  // every updating component and animator each frame; a template only so that its body
  // compiles where Node is complete (node.h includes this header). The node's flag comes
  // before the liveness token, which lies elsewhere: most components asked are on hidden nodes
  // (a destroyed component's node is destroyed too, and stays in memory to the frame's end).
  template <class N = Node>
  bool IsActiveAndEnabled() const {
    return enabled_ && static_cast<const N*>(node_)->ActiveInHierarchy() && IsAlive();
  }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  // Whether its class overrides OnTriggerEnter: the physics calls only those.
  bool HearsTriggers() const { return hears_triggers_; }
  virtual void OnDestroy() {}

  // The class's operations callable by name.
  virtual OperationTable Operations() const { return {}; }
  const Operation* FindOperation(std::string_view name) const;
  // Calls the named operation; false when the class has none of that name.
  bool Call(std::string_view name);

  // Runs the sequence's first step now; it then belongs to this component. `origin` is
  // where it was started, which a failure log names.
  void StartSequence(Sequence sequence, SourceLocation origin = SourceLocation::Current());
  void StopAllSequences();
  // Calls the named operation after `delay` scaled seconds, unless this component is
  // destroyed first.
  void Invoke(std::string_view operation, float delay);

 private:
  friend class Node;
  friend class World;
  friend class Scheduler;

  Node* node_ = nullptr;
  SequenceState* sequences_ = nullptr;
  int update_slot_ = -1;  // index in the world's update list, or -1
  bool enabled_ = true;
  bool hears_triggers_ = false;  // its class overrides OnTriggerEnter
  bool awake_ = false;
  bool started_ = false;
  bool start_pending_ = false;
};

// The class name of a component, for log lines.
std::string TypeNameOf(const Component& component);
// A readable C++ type name from typeid(...).name().
std::string Demangle(const char* mangled);

}  // namespace sky
