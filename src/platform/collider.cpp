#include "platform/collider.h"

#include "platform/physics.h"
#include "platform/world.h"

namespace sky {

Collider::~Collider() {
  if (joined_) GetWorld().GetPhysics().Remove(*this);
}

void Collider::MeasureBounds(const Node& node) const {
  const glm::mat4& m = node.LocalToWorld();
  const glm::vec3 middle(m * glm::vec4(center, 1.0f));
  // Each world axis gathers the projected half-extents of the three box axes.
  const glm::vec3 half = size * 0.5f;
  const glm::vec3 reach = glm::abs(glm::vec3(m[0])) * half.x + glm::abs(glm::vec3(m[1])) * half.y +
                          glm::abs(glm::vec3(m[2])) * half.z;
  bounds_ = {middle - reach, middle + reach};
  bounds_center_ = center;
  bounds_size_ = size;
  bounds_version_ = node.TransformVersion();
  bounds_known_ = true;
}

void Collider::Awake() { GetWorld().GetPhysics().Add(*this); }

void Collider::OnDisable() { GetWorld().GetPhysics().Forget(*this); }

}  // namespace sky
