/*
 * Tells the physics of a collider's joining, shape changes, liveness and removal. A shape change
 * only marks it as moved; WorldBox measures it again when next read.
 */
#include "platform/collider.h"

#include <cmath>
#include <utility>

#include "platform/physics.h"
#include "platform/world.h"

namespace sky {

Collider::~Collider() {
  // Awake sets physics_, so a collider that never woke is in neither the physics nor the node's
  // list.
  if (!physics_) return;
  physics_->Remove(*this);
  Collider** link = &GetNode().colliders_;
  while (*link != this) link = &(*link)->next_on_node_;
  *link = next_on_node_;
}

void Collider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetSize(const glm::vec3& size) {
  size_ = size;
  ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
  is_trigger_ = trigger;
  if (physics_) physics_->SetTrigger(slot_, trigger);
}

void Collider::ShapeChanged() {
  // Matches no real basis, so the next WorldBox calls MeasureShape even if the node has not
  // turned.
  shape_version_ = Node::kNoBasisVersion;
  if (physics_) physics_->Moved(slot_);
}

void Collider::Destroyed() {
  if (physics_) physics_->SetLive(slot_, false);
}

// Each world axis gathers the projected half-extents of the three box axes; the centre's
// offset is the product's first three terms.
void Collider::MeasureShape(const glm::mat4& m) const {
  const glm::vec3 half = size_ * 0.5f;
  for (int i = 0; i < 3; ++i) {
    // A cube of side 2 turned 45 degrees about Z reaches 0.707 + 0.707 = 1.414 along X.
    reach_[i] =
        std::abs(m[0][i]) * half.x + std::abs(m[1][i]) * half.y + std::abs(m[2][i]) * half.z;
  }
  reach_[3] = 0.0f;
  center_xy_ = Load4(m[0]) * center_.x + Load4(m[1]) * center_.y;
  center_z_ = Load4(m[2]) * center_.z;
  shape_version_ = GetNode().BasisVersion();
}

void Collider::Awake() {
  physics_ = &GetWorld().GetPhysics();
  physics_->Add(*this);
  next_on_node_ = std::exchange(GetNode().colliders_, this);
}

void Collider::OnEnable() { physics_->SetLive(slot_, true); }

void Collider::OnDisable() { physics_->SetLive(slot_, false); }

}  // namespace sky
