#pragma once
// A scene node: name, tag, active flag, transform, ordered children and components. Nodes
// own their children and components; everything else points at them and checks liveness
// through Weak<T> where a target may go away.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/box4.h"
#include "platform/component.h"
#include "platform/component_cast.h"
#include "platform/handle.h"
#include "platform/scene_error.h"

namespace sky {

class Collider;
class World;

class Node final : public Object {
 public:
  Node(World& world, Node* parent, std::string name);
  ~Node() override;

  World& GetWorld() const { return world_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Node* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // The child at `index`; a SceneError when there is none. Inline: the game walks its
  // boards by index every frame.
  Node& Child(int index) const {
    // A negative index wraps around to one far too large.
    if (static_cast<size_t>(index) >= children_.size()) ThrowNoChild(index);
    return *children_[static_cast<size_t>(index)];
  }
  // In order, for walks that add and remove none.
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  // The first child of that name, or null.
  Node* FindChild(std::string_view name) const;
  // A descendant by a path of names separated by '/', or null.
  Node* Find(std::string_view path);
  int SiblingIndex() const;
  Node& AddChild(std::string name);

  // Under a Canvas (or one itself): its changes may change what the pointer meets.
  bool InInterface() const { return in_interface_; }
  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_ && IsAlive(); }
  void SetActive(bool active);

  const glm::vec3& LocalPosition() const { return position_; }
  // Inline: the game moves many nodes every frame.
  void SetLocalPosition(const glm::vec3& position) {
    // One float at a time: a caller that just changed one of them in place would otherwise
    // have it read back in a wider load than it was stored with, which stalls.
    position_.x = position.x;
    position_.y = position.y;
    position_.z = position.z;
    MarkTransformDirty();
    InterfaceChanged();  // the layout follows the position alone
  }
  glm::quat LocalRotation() const { return rotation_; }
  void SetLocalRotation(const glm::quat& rotation);
  glm::vec3 LocalScale() const { return scale_; }
  void SetLocalScale(const glm::vec3& scale);
  // Inline while nothing changed: the physics asks it of every collider that moved.
  const glm::mat4& LocalToWorld() const {
    return transform_dirty_ ? ComposeLocalToWorld() : local_to_world_;
  }
  // The same, with the commonest change worked out inline too: the node only moved, under a
  // parent that stands where it was. That is how most colliders the physics measures moved;
  // elsewhere the larger code would not pay.
  const glm::mat4& LocalToWorldAfterMove() const {
    if (transform_dirty_ && !basis_dirty_ && parent_ && !parent_->transform_dirty_) {
      ComposePosition(parent_->local_to_world_);
    }
    return LocalToWorld();
  }
  // Changes whenever LocalToWorld() works out its first three columns (rotation and scale)
  // again; read it after LocalToWorld().
  uint32_t BasisVersion() const { return basis_version_; }
  // No node has it once worked out: a mark for what was measured for no basis yet.
  static constexpr uint32_t kNoBasisVersion = 0;
  glm::vec3 WorldPosition() const { return glm::vec3(LocalToWorld()[3]); }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  // The first component of type T (or derived from it), or null.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T& RequireComponent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Whether one of its components overrides OnTriggerEnter: the physics calls only those.
  bool HearsTriggers() const { return hears_triggers_; }

  // Marks the node and its subtree destroyed: they read as absent at once, their sequences
  // stop, and the memory goes at the end of the frame.
  void Destroy();
  // The node (its root, for a child) survives scene loads.
  void KeepAcrossLoads();
  bool KeptAcrossLoads() const;

 private:
  friend class Canvas;
  friend class Component;
  friend class Collider;
  friend class World;

  [[noreturn]] void ThrowNoChild(int index) const;
  const glm::mat4& ComposeLocalToWorld() const;
  // Only the position moved: the last column of the product ComposeWithBasis() makes.
  void ComposePosition(const glm::mat4& parent) const {
    local_to_world_[3] = Transform(parent, glm::vec4(position_, 1.0f));
    transform_dirty_ = false;
  }
  void ComposeWithBasis() const;
  void AttachComponent(std::unique_ptr<Component> component, bool wants_update);
  void RefreshActive(bool parent_active);
  // A dirty node's descendants are all dirty too, so marking can stop at the first one.
  void MarkTransformDirty() {
    if (!transform_dirty_) MarkCleanTransformDirty();
  }
  void MarkCleanTransformDirty();
  // The same for the basis. Only a change of rotation or scale dirties the bases below: a
  // node that only moved leaves its descendants' bases as they were.
  void MarkBasisDirty();
  void MarkDestroyed();
  void MarkInInterface();
  // Tells the interface that what the pointer meets may have changed, if this is part of it.
  void InterfaceChanged() const {
    if (in_interface_) TouchInterface();
  }
  void TouchInterface() const;

  // What a move and the physics read come first, side by side, so that they share as few
  // cache lines as they can: many nodes move every frame.
  mutable glm::mat4 local_to_world_{1.0f};
  glm::vec3 position_{0.0f};
  mutable bool transform_dirty_ = true;
  mutable bool basis_dirty_ = true;  // its or an ancestor's rotation or scale changed
  bool in_interface_;
  bool active_in_hierarchy_;
  bool hears_triggers_ = false;
  mutable uint32_t basis_version_ = kNoBasisVersion;
  Node* parent_;
  Collider* colliders_ = nullptr;  // the first of those that joined the physics, told of every move
  std::vector<std::unique_ptr<Node>> children_;
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale_{1.0f};
  World& world_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string name_;
  std::string tag_;
  bool active_self_ = true;
  bool kept_across_loads_ = false;
};

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  // Only classes that override Update join the per-frame list, and only those that override
  // OnTriggerEnter hear the physics.
  constexpr bool wants_update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  constexpr bool hears_triggers =
      !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>;
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  ref.hears_triggers_ = hears_triggers;
  hears_triggers_ = hears_triggers_ || hears_triggers;
  AttachComponent(std::move(component), wants_update);
  return ref;
}

template <class T>
T* Node::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = ComponentCast<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T& Node::RequireComponent() const {
  T* t = GetComponent<T>();
  if (!t) throw SceneError("node '" + name_ + "' has no " + Demangle(typeid(T).name()));
  return *t;
}

}  // namespace sky
