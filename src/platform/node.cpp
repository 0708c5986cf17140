/*
 * Keeps the node tree consistent: changes of activity, transform and liveness spread from a node
 * to its children, while world matrices are worked out when read. Separate dirty flags for the
 * whole matrix and for its rotation and scale let a node that only moved recompute one column.
 * World hears of activation, new components and destruction, and nodes under a canvas also tell
 * the interface.
 */
#include "platform/node.h"

#include <algorithm>

#include "platform/collider.h"
#include "platform/interface_system.h"
#include "platform/world.h"

namespace sky {

Node::Node(World& world, Node* parent, std::string name)
    : in_interface_(parent && parent->in_interface_),
      active_in_hierarchy_(parent ? parent->active_in_hierarchy_ : true),
      parent_(parent),
      world_(world),
      name_(std::move(name)) {}

Node::~Node() = default;

void Node::ThrowNoChild(int index) const {
  throw SceneError("node '" + name_ + "' has no child " + std::to_string(index) + " (it has " +
                   std::to_string(ChildCount()) + ")");
}

Node* Node::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

// For "a/b" the first round finds child "a" and leaves "b", the second finds "b" and leaves
// nothing. An empty path gives this node itself, and a missing name ends the walk with null.
Node* Node::Find(std::string_view path) {
  Node* node = this;
  while (node && !path.empty()) {
    const size_t slash = path.find('/');
    node = node->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return node;
}

int Node::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : world_.roots_;
  const auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
  return static_cast<int>(it - siblings.begin());
}

Node& Node::AddChild(std::string name) {
  children_.push_back(std::make_unique<Node>(world_, this, std::move(name)));
  InterfaceChanged();
  return *children_.back();
}

void Node::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  RefreshActive(parent_ ? parent_->active_in_hierarchy_ : true);
}

// Stops where the effective state stays the same, since the children depend on nothing else above
// them. The flag is stored before the hooks run, so a child added by a hook starts with the new
// state.
void Node::RefreshActive(bool parent_active) {
  const bool now = parent_active && active_self_;
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  InterfaceChanged();
  if (!world_.building_ && IsAlive()) {
    if (now)
      world_.NodeActivated(*this);
    else
      world_.NodeDeactivated(*this);
  }
  // By index: a life-cycle hook may add children.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(active_in_hierarchy_);
}

void Node::SetLocalRotation(const glm::quat& rotation) {
  rotation_ = rotation;
  MarkBasisDirty();
  MarkTransformDirty();
}

void Node::SetLocalScale(const glm::vec3& scale) {
  scale_ = scale;
  MarkBasisDirty();
  MarkTransformDirty();
}

// Colliders are told at the first change after a read; further moves find the node already dirty
// and do not come here.
void Node::MarkCleanTransformDirty() {
  transform_dirty_ = true;
  for (Collider* c = colliders_; c; c = c->next_on_node_) c->TransformChanged();
  for (const auto& child : children_) child->MarkTransformDirty();
}

void Node::MarkBasisDirty() {
  if (basis_dirty_) return;
  basis_dirty_ = true;
  for (const auto& child : children_) child->MarkBasisDirty();
}

// Kept short: most nodes that move only moved, and the rest is in ComposeWithBasis().
const glm::mat4& Node::ComposeLocalToWorld() const {
  if (basis_dirty_) {
    ComposeWithBasis();
  } else if (parent_) {
    // Asking the parent for its matrix brings the ancestors up to date first, so a clean node is
    // not left below a dirty one.
    ComposePosition(parent_->LocalToWorld());
  } else {
    local_to_world_[3] = glm::vec4(position_, 1.0f);
  }
  transform_dirty_ = false;
  return local_to_world_;
}

void Node::ComposeWithBasis() const {
  const glm::mat3 r = glm::mat3_cast(rotation_);
  // Columns are the scaled axes and the position: no rotation, scale (2, 1, 1) and position (3, 0,
  // 0) give a first column of (2, 0, 0, 0) and a last of (3, 0, 0, 1).
  const glm::mat4 local(glm::vec4(r[0] * scale_.x, 0.0f), glm::vec4(r[1] * scale_.y, 0.0f),
                        glm::vec4(r[2] * scale_.z, 0.0f), glm::vec4(position_, 1.0f));
  if (parent_) {
    const glm::mat4& p = parent_->LocalToWorld();
    for (int i = 0; i < 4; ++i) local_to_world_[i] = Transform(p, local[i]);
  } else {
    local_to_world_ = local;
  }
  basis_dirty_ = false;
  if (++basis_version_ == kNoBasisVersion) ++basis_version_;  // when the count wraps
}

// The component gets its node and its place in the list before World sees it. While the world is
// being built, or under an inactive node, it is not woken here.
void Node::AttachComponent(std::unique_ptr<Component> component, bool wants_update) {
  Component& c = *component;
  c.node_ = this;
  components_.push_back(std::move(component));
  InterfaceChanged();
  world_.Register(c, wants_update);
  if (!world_.building_ && ActiveInHierarchy()) world_.Wake(c);
}

void Node::Destroy() {
  if (!IsAlive()) return;
  InterfaceChanged();
  MarkDestroyed();
  world_.QueueDestroy(*this);
}

// Marks the whole subtree, so a later Destroy() on a descendant returns at once. The objects
// themselves stay in place here, which keeps the lists valid during the walk.
void Node::MarkDestroyed() {
  MarkDead();
  for (Collider* c = colliders_; c; c = c->next_on_node_) c->Destroyed();
  for (const auto& c : components_) {
    world_.scheduler_.CancelAll(*c);
    c->MarkDead();
  }
  for (const auto& child : children_) child->MarkDestroyed();
}

void Node::MarkInInterface() {
  in_interface_ = true;
  for (const auto& child : children_) child->MarkInInterface();
}

void Node::TouchInterface() const { world_.Interface().Touch(); }

// The flag is kept on the root alone, so asking at any node of the tree gives the same answer.
void Node::KeepAcrossLoads() {
  Node* root = this;
  while (root->parent_) root = root->parent_;
  root->kept_across_loads_ = true;
}

bool Node::KeptAcrossLoads() const {
  const Node* root = this;
  while (root->parent_) root = root->parent_;
  return root->kept_across_loads_;
}

}  // namespace sky
