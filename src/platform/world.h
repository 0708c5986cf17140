#pragma once
// The engine's world: the scene tree, the frame, scene loading and the services that game
// code reaches through its components.
//
// One Tick(real_dt) runs these steps, always in this order:
//   1. Time: latch the unscaled delta, the scaled delta (x time scale) and the clocks.
//   2. Input: latch the primary pointer from its source; then the systems of Stage::kInput;
//      then those of Stage::kAds (the ad network hands in its events).
//   3. Start: Start() on components that became active and have not started yet.
//   4. Physics: the world's physics delivers trigger-enter to both sides (physics.h); then
//      the systems of Stage::kPhysics.
//   5. Update: the systems of Stage::kInterface (pointer events of interface elements,
//      interface_system.h), then Update() on every enabled component of an active node,
//      in creation order.
//   6. Sequences waiting for the next frame, seconds, real seconds or a condition; first
//      the HTTP client and the systems of Stage::kNetwork hand in finished transfers.
//   7. Delayed calls whose scaled delay has passed.
//   8. Animation: the systems of Stage::kAnimation (the animators, animator.h).
//   9. Render: the systems of Stage::kRender (none in headless runs).
//  10. Sequences waiting for the end of the frame.
//  11. Destroy the nodes marked for destruction; then load the scene asked for, if any;
//      then commit the preference store, so storage always holds one whole frame; then
//      flush the log.
//
// While the world is suspended (a full-screen ad is up, as a phone suspends the app behind
// it) a Tick only advances the real clock, latches the pointer, runs Stage::kAds and
// flushes the log; every other step waits, so frame ticks, sequences and delayed calls
// stand still. SetSuspended takes effect at the next Tick.

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/node.h"
#include "platform/physics.h"
#include "platform/pointer.h"
#include "platform/scheduler.h"
#include "platform/screen.h"
#include "platform/time.h"

namespace sky {

class AdNetwork;
class AnimatorSystem;
class AudioOutput;
class Camera;
class HttpClient;
class InterfaceSystem;
class PreferenceStore;
class Random;

enum class Stage { kInput, kAds, kPhysics, kInterface, kNetwork, kAnimation, kRender, kCount };

// An engine service that runs at a fixed step of every frame.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void Step(World& world) = 0;
};

// The backends the app chose at start-up. Game code never asks which one it got.
struct Services {
  Random* random = nullptr;
  PreferenceStore* prefs = nullptr;
  PointerSource* pointer = nullptr;  // none: the pointer never moves
  AdNetwork* ads = nullptr;          // none: no ads; the app runs it at Stage::kAds
  AudioOutput* audio = nullptr;      // none: silent
  HttpClient* http = nullptr;        // none: no network at all
  std::string device_id{};           // the device's unique identifier, never the raw machine id
  std::string record_server_url{};   // ends in "/"; none: every post fails
};

using SceneBuilder = std::function<void(World&)>;

class World {
 public:
  // Room for delayed calls made at construction: the game has a few under way at once (at
  // most 3 in a million frames of autoplay), so steady play never grows the list.
  static constexpr std::size_t kReservedDelayedCalls = 32;

  explicit World(Services services);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void Tick(double real_dt);
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool IsSuspended() const { return suspended_; }
  // The game asks to end the program; the runner ends it after the frame.
  void Quit() { quit_ = true; }
  bool QuitAsked() const { return quit_; }

  Time& GetTime() { return time_; }
  Screen& GetScreen() { return screen_; }
  // The primary pointer as latched at the start of this frame.
  const PointerState& GetPointer() const { return pointer_; }
  const Services& GetServices() const { return services_; }
  Random& Rng() const;
  PreferenceStore& Prefs() const;
  Scheduler& Sequences() { return scheduler_; }
  AnimatorSystem& Animators() { return *animators_; }
  InterfaceSystem& Interface() { return *interface_; }
  Physics& GetPhysics() { return physics_; }
  // The latest enabled camera marked main, or null.
  Camera* MainCamera() const;

  // A new root node. Its components wake at once unless a scene is being built, whose
  // nodes all wake together when the builder returns.
  Node& CreateNode(std::string name);
  int RootCount() const { return static_cast<int>(roots_.size()); }
  Node& Root(int index) const;
  // A node by a path of names from a root ("Canvas/HUD/Coins"), or null.
  Node* Find(std::string_view path) const;

  void AddSystem(Stage stage, FrameSystem* system);
  void RemoveSystem(Stage stage, FrameSystem* system);

  void RegisterScene(int build_index, SceneBuilder builder);
  // Loads the scene at the end of the frame.
  void LoadScene(int build_index);
  // Loads the scene now; for start-up and tests, outside a frame.
  void LoadSceneNow(int build_index);
  int ActiveSceneIndex() const { return active_scene_; }
  bool IsBuilding() const { return building_; }

  void Invoke(Component& target, const Operation& operation, float delay);
  int PendingDelayedCalls() const { return static_cast<int>(delayed_.size()); }

  // Runs a call into a component; a failure is logged with the component's name and the
  // frame goes on.
  template <class F>
  void Guard(Component& component, std::string_view call, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      ReportFailure(component, call, e.what());
    } catch (...) {
      ReportFailure(component, call, "unknown error");
    }
  }

 private:
  friend class Node;
  friend class Component;
  friend class Camera;

  struct DelayedCall {
    Weak<Component> target;
    const Operation* operation;
    double due;
  };

  void ReportFailure(Component& component, std::string_view call, std::string_view what);
  void TickSuspended(double real_dt);
  void RunSystems(Stage stage);
  void RunStarts();
  void RunUpdates();
  void RunDelayedCalls();
  void FlushDestroyed();
  void NotifyDestroyed(Node& node);
  void CompactUpdateList();
  void DoLoadScene(int build_index);

  // Life-cycle hooks the nodes raise.
  void Register(Component& component, bool wants_update);
  void Unregister(Component& component);
  void Wake(Component& component);
  void NodeActivated(Node& node);
  void NodeDeactivated(Node& node);
  void WakeTree(Node& node);
  void QueueDestroy(Node& node) { destroy_queue_.push_back(&node); }
  void EnableCamera(Camera& camera);
  void ForgetCamera(Camera& camera);

  Services services_;
  Time time_;
  Screen screen_;
  PointerState pointer_;
  Scheduler scheduler_{time_};
  Physics physics_;
  std::vector<Camera*> cameras_;  // enabled, in the order they were enabled
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Component*> updates_;  // creation order; null where a component went away
  std::vector<Component*> pending_start_;
  std::vector<Component*> starting_;
  std::vector<DelayedCall> delayed_;
  std::vector<Node*> destroy_queue_;
  std::vector<Node*> destroying_;  // the batch being destroyed, kept for its room
  std::vector<Node*> built_;       // roots created while a scene is built
  std::array<std::vector<FrameSystem*>, static_cast<size_t>(Stage::kCount)> systems_;
  std::map<int, SceneBuilder> scenes_;
  std::unique_ptr<AnimatorSystem> animators_;
  std::unique_ptr<InterfaceSystem> interface_;
  int pending_scene_ = -1;
  int active_scene_ = -1;
  bool building_ = false;
  bool update_list_dirty_ = false;
  bool suspended_ = false;
  bool quit_ = false;
};

}  // namespace sky
