#include "platform/collider.h"

#include <utility>

#include "platform/physics.h"
#include "platform/world.h"

namespace sky {

Collider::~Collider() {
  if (!joined_) return;
  GetWorld().GetPhysics().Remove(*this);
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
  if (joined_) GetWorld().GetPhysics().SetTrigger(*this, trigger);
}

void Collider::ShapeChanged() {
  bounds_known_ = false;
  TransformChanged();
}

void Collider::TransformChanged() {
  if (joined_) GetWorld().GetPhysics().Moved(*this);
}

void Collider::Destroyed() {
  if (joined_) GetWorld().GetPhysics().SetLive(*this, false);
}

void Collider::MeasureBounds(const Node& node) const {
  const glm::mat4& m = node.LocalToWorld();
  const glm::vec3 middle(m * glm::vec4(center_, 1.0f));
  // Each world axis gathers the projected half-extents of the three box axes.
  const glm::vec3 half = size_ * 0.5f;
  const glm::vec3 reach = glm::abs(glm::vec3(m[0])) * half.x + glm::abs(glm::vec3(m[1])) * half.y +
                          glm::abs(glm::vec3(m[2])) * half.z;
  bounds_ = {middle - reach, middle + reach};
  bounds_version_ = node.TransformVersion();
  bounds_known_ = true;
}

void Collider::Awake() {
  GetWorld().GetPhysics().Add(*this);
  next_on_node_ = std::exchange(GetNode().colliders_, this);
  joined_ = true;
}

void Collider::OnEnable() { GetWorld().GetPhysics().SetLive(*this, true); }

void Collider::OnDisable() { GetWorld().GetPhysics().SetLive(*this, false); }

}  // namespace sky
