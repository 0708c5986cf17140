#pragma once
// A box collider on a node. Its box (centre and size, in the node's own space) follows the
// node's full transform; the physics step and the ray cast use the axis-aligned world box
// that holds it, so a rotated collider reaches a little past its corners.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/bounds.h"
#include "platform/component.h"
#include "platform/node.h"

namespace sky {

class Collider final : public Component {
 public:
  ~Collider() override;

  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  // Triggers report entries; two plain colliders pass through each other unheard.
  bool is_trigger = false;

  // The world-space box around the transformed collider, as it stands now. Inline and
  // kept while nothing changes: the physics asks for it on every collider, every step.
  const Bounds& WorldBounds() const {
    const Node& node = GetNode();
    if (!bounds_known_ || node.TransformVersion() != bounds_version_ ||
        center != bounds_center_ || size != bounds_size_) {
      MeasureBounds(node);
    }
    return bounds_;
  }

 private:
  friend class Physics;

  // A collider joins the physics when it first wakes: before that its node has never been
  // active, so nothing could meet it.
  void Awake() override;
  // Contacts end at once, so that enabling or activating it again is a new entry.
  void OnDisable() override;

  void MeasureBounds(const Node& node) const;

  // WorldBounds() as it was for this transform version, centre and size.
  mutable Bounds bounds_;
  mutable glm::vec3 bounds_center_{0.0f};
  mutable glm::vec3 bounds_size_{0.0f};
  mutable uint32_t bounds_version_ = 0;
  mutable bool bounds_known_ = false;
  uint32_t id_ = 0;  // order of joining; orders pairs and ties
  bool joined_ = false;
  bool tracked_ = false;  // the previous step saw it live: its move since then is a sweep
};

}  // namespace sky
