/*
 * Runs a tree of nodes and their components frame by frame. Tick takes time and input, then goes
 * through starts, physics, updates, network, delayed calls, animation and rendering in a fixed
 * order. Nodes queued for destruction, a scene asked for with LoadScene and gaps in the update
 * list wait until after rendering, so component code may ask for these in the middle of a loop.
 * Waking a component queues its Start, and Update reaches it only after that.
 */
#include "platform/world.h"

#include <algorithm>
#include <utility>

#include "platform/ads/ad_network.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/http_client.h"
#include "platform/interface_system.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random.h"

namespace sky {

World::World(Services services)
    : services_(services),
      animators_(std::make_unique<AnimatorSystem>()),
      interface_(std::make_unique<InterfaceSystem>()) {
  delayed_.reserve(kReservedDelayedCalls);
  AddSystem(Stage::kInterface, interface_.get());
  AddSystem(Stage::kAnimation, animators_.get());
}

World::~World() {
  // Components unregister themselves as they go; the rest of the world must still exist.
  while (!roots_.empty()) roots_.pop_back();
}

Random& World::Rng() const { return Require(services_.random, "random service"); }

PreferenceStore& World::Prefs() const { return Require(services_.prefs, "preference store"); }

void World::Tick(double real_dt) {
  if (suspended_) {
    TickSuspended(real_dt);
    return;
  }
  time_.Advance(real_dt);
  if (services_.pointer) pointer_ = services_.pointer->Latch();
  RunSystems(Stage::kInput);
  RunSystems(Stage::kAds);
  // Ahead of the updates, so a component queued by now can have its Start and its first Update in
  // the same frame.
  RunStarts();
  physics_.Step(*this);
  RunSystems(Stage::kPhysics);
  RunSystems(Stage::kInterface);
  RunUpdates();
  // Polled before the network stage, so its systems step after this frame's answers have been
  // handed out.
  if (services_.http) services_.http->Poll();
  RunSystems(Stage::kNetwork);
  scheduler_.RunFrameWaits();
  RunDelayedCalls();
  RunSystems(Stage::kAnimation);
  RunSystems(Stage::kRender);
  scheduler_.RunEndOfFrame();
  FlushDestroyed();
  // Cleared before the load runs, so a LoadScene made while the new scene is built or woken stays
  // pending for the next frame.
  if (pending_scene_ >= 0) DoLoadScene(std::exchange(pending_scene_, -1));
  CompactUpdateList();
  // After the destroy and the load, so preferences set by their callbacks are saved in this frame
  // too.
  if (services_.prefs) services_.prefs->Commit();
  Log::Flush();
}

// Real time, the pointer and the ad systems go on while game time stands still. Destroyed nodes, a
// pending scene and preference commits wait for the next full Tick.
void World::TickSuspended(double real_dt) {
  time_.realtime += real_dt;
  if (services_.pointer) pointer_ = services_.pointer->Latch();
  RunSystems(Stage::kAds);
  Log::Flush();
}

Node& World::CreateNode(std::string name) {
  roots_.push_back(std::make_unique<Node>(*this, nullptr, std::move(name)));
  Node& node = *roots_.back();
  // Noted for DoLoadScene, which wakes the nodes once the builder has returned, so that an Awake
  // finds the whole scene in place.
  if (building_) built_.push_back(&node);
  return node;
}

Node& World::Root(int index) const {
  if (index < 0 || index >= RootCount()) throw SceneError("no root node " + std::to_string(index));
  return *roots_[static_cast<size_t>(index)];
}

// "A/B/C" looks for B/C under a root named A. When that root lacks the rest of the path the search
// goes on, since another root may have the same name.
Node* World::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != first || !root->IsAlive()) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Node* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void World::AddSystem(Stage stage, FrameSystem* system) {
  systems_[static_cast<size_t>(stage)].push_back(system);
}

void World::RemoveSystem(Stage stage, FrameSystem* system) {
  std::erase(systems_[static_cast<size_t>(stage)], system);
}

void World::RunSystems(Stage stage) {
  // Systems step in the order they were added; a Step must not add or remove systems of its own
  // stage, as that would upset this loop.
  for (FrameSystem* system : systems_[static_cast<size_t>(stage)]) system->Step(*this);
}

void World::RegisterScene(int build_index, SceneBuilder builder) {
  scenes_[build_index] = std::move(builder);
}

// The last request before the load wins.
void World::LoadScene(int build_index) { pending_scene_ = build_index; }

// Frees the old scene's nodes at once, so it must not be called from a component that the load
// destroys.
void World::LoadSceneNow(int build_index) {
  DoLoadScene(build_index);
  CompactUpdateList();
}

void World::DoLoadScene(int build_index) {
  const auto scene = scenes_.find(build_index);
  if (scene == scenes_.end()) {
    Log::Write("LoadScene: no scene with build index " + std::to_string(build_index));
    return;
  }
  for (const auto& root : roots_) {
    if (!root->kept_across_loads_) root->Destroy();
  }
  // The old scene is gone, with its OnDestroy calls made, before the builder creates the first new
  // node.
  FlushDestroyed();
  building_ = true;
  built_.clear();
  scene->second(*this);
  building_ = false;
  active_scene_ = build_index;
  const std::vector<Node*> built = std::move(built_);
  built_.clear();
  for (Node* node : built) WakeTree(*node);
}

void World::WakeTree(Node& node) {
  if (!node.ActiveInHierarchy()) return;
  // By index with the size read again, because an Awake may add components or children and so move
  // the lists.
  for (size_t i = 0; i < node.components_.size(); ++i) Wake(*node.components_[i]);
  for (size_t i = 0; i < node.children_.size(); ++i) WakeTree(*node.children_[i]);
}

void World::Register(Component& component, bool wants_update) {
  if (!wants_update) return;
  component.update_slot_ = static_cast<int>(updates_.size());
  updates_.push_back(&component);
}

// Slots are set to null, not erased, so that the other components' slot numbers and any walk in
// progress stay right. A pending component may sit in either start list, so both are searched.
void World::Unregister(Component& component) {
  if (component.update_slot_ >= 0) {
    updates_[static_cast<size_t>(component.update_slot_)] = nullptr;
    update_list_dirty_ = true;
  }
  if (component.start_pending_) {
    std::replace(pending_start_.begin(), pending_start_.end(), &component,
                 static_cast<Component*>(nullptr));
    std::replace(starting_.begin(), starting_.end(), &component, static_cast<Component*>(nullptr));
  }
  scheduler_.CancelAll(component);
}

// Awake runs once in a component's life, OnEnable at each wake while it is active and enabled, and
// Start is queued only if it has neither run nor been queued.
void World::Wake(Component& c) {
  if (!c.awake_) {
    c.awake_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
  }
  if (!c.IsActiveAndEnabled()) return;  // Awake may have destroyed or hidden its node
  Guard(c, "OnEnable", [&] { c.OnEnable(); });
  if (!c.started_ && !c.start_pending_) {
    c.start_pending_ = true;
    pending_start_.push_back(&c);
  }
}

void World::NodeActivated(Node& node) {
  // Disabled components wake too (as in a scene load), so that enabling them later works.
  for (size_t i = 0; i < node.components_.size(); ++i) Wake(*node.components_[i]);
}

void World::NodeDeactivated(Node& node) {
  for (const auto& c : node.components_) {
    if (c->awake_ && c->enabled_) Guard(*c, "OnDisable", [&] { c->OnDisable(); });
    // Calls queued with Invoke are not cancelled here; they still run when due.
    scheduler_.CancelAll(*c);
  }
}

void World::RunStarts() {
  // Components woken by a Start land in the other list and wait for the next frame.
  starting_.swap(pending_start_);
  for (size_t i = 0; i < starting_.size(); ++i) {
    Component* c = starting_[i];
    if (!c) continue;
    // Cleared even if the component is skipped as inactive below, so that its next wake can queue
    // it again.
    c->start_pending_ = false;
    if (c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    Guard(*c, "Start", [c] { c->Start(); });
  }
  starting_.clear();
}

void World::RunUpdates() {
  // By index: an Update may add components, which wait for the next frame.
  const size_t count = updates_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updates_[i];
    if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
    Guard(*c, "Update", [c] { c->Update(); });
  }
}

// Only the operation's address is kept, so it must outlive the delay. The delay counts game time,
// which stands still while suspended.
void World::Invoke(Component& target, const Operation& operation, float delay) {
  delayed_.push_back({Weak<Component>(&target), &operation, time_.time + delay});
}

// Calls not yet due move to the front, and calls added meanwhile follow them. With A due, B not
// due and a D that A adds, count is 2: B moves to 0, D from 2 to 1, and the size becomes 1 + (3 -
// 2) = 2.
void World::RunDelayedCalls() {
  const size_t count = delayed_.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    Component* target = delayed_[i].target.Get();
    if (!target) continue;  // its component is gone: dropped
    if (time_.time < delayed_[i].due) {
      if (kept != i) delayed_[kept] = std::move(delayed_[i]);
      ++kept;
      continue;
    }
    // Taken out first, because the call may add to delayed_ and move its entries.
    const Operation* op = delayed_[i].operation;
    Guard(*target, op->name, [&] { op->call(*target); });
  }
  std::move(delayed_.begin() + static_cast<std::ptrdiff_t>(count), delayed_.end(),
            delayed_.begin() + static_cast<std::ptrdiff_t>(kept));
  delayed_.resize(kept + (delayed_.size() - count));
}

void World::FlushDestroyed() {
  // Repeated, because an OnDestroy may queue further nodes.
  while (!destroy_queue_.empty()) {
    // Swapped with a kept list, so that both keep their room for the next destroy.
    std::vector<Node*> batch = std::move(destroying_);
    batch.clear();
    batch.swap(destroy_queue_);
    // Nodes under another destroyed node go with it; sort them out before freeing any.
    std::erase_if(batch, [](Node* n) {
      for (Node* p = n->parent_; p; p = p->parent_) {
        if (!p->IsAlive()) return true;
      }
      return false;
    });
    for (Node* node : batch) {
      // The whole subtree hears of it before any of it is freed, so the callbacks can still reach
      // their nodes.
      NotifyDestroyed(*node);
      auto& siblings = node->parent_ ? node->parent_->children_ : roots_;
      std::erase_if(siblings, [node](const std::unique_ptr<Node>& n) { return n.get() == node; });
    }
    destroying_ = std::move(batch);
  }
}

// Parents come before children. A component that never woke hears nothing, and OnDisable goes only
// to one that was enabled on an active node.
void World::NotifyDestroyed(Node& node) {
  for (const auto& c : node.components_) {
    if (!c->awake_) continue;
    if (c->enabled_ && node.active_in_hierarchy_) Guard(*c, "OnDisable", [&] { c->OnDisable(); });
    Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  for (const auto& child : node.children_) NotifyDestroyed(*child);
}

// [A, null, B] becomes [A, B] and B's slot goes from 2 to 1, so this must not run while updates_
// is being walked.
void World::CompactUpdateList() {
  if (!update_list_dirty_) return;
  std::erase(updates_, nullptr);
  for (size_t i = 0; i < updates_.size(); ++i) updates_[i]->update_slot_ = static_cast<int>(i);
  update_list_dirty_ = false;
}

Camera* World::MainCamera() const {
  // From the back, so the camera added last wins among several active main ones.
  for (auto it = cameras_.rbegin(); it != cameras_.rend(); ++it) {
    if ((*it)->is_main && (*it)->IsActiveAndEnabled()) return *it;
  }
  return nullptr;
}

void World::EnableCamera(Camera& camera) { cameras_.push_back(&camera); }

void World::ForgetCamera(Camera& camera) { std::erase(cameras_, &camera); }

void World::ReportFailure(Component& component, std::string_view call, std::string_view what) {
  Log::WriteFailure(TypeNameOf(component) + "." + std::string(call) + " failed on '" +
                    component.GetNode().Name() + "': " + std::string(what));
}

}  // namespace sky
