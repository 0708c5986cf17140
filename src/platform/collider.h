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

  // The world-space box around the transformed collider, as it stands now. Inline: the
  // physics runs it on every collider, every step.
  Bounds WorldBounds() const {
    const glm::mat4& m = GetNode().LocalToWorld();
    const glm::vec3 middle(m * glm::vec4(center, 1.0f));
    // Each world axis gathers the projected half-extents of the three box axes.
    const glm::vec3 half = size * 0.5f;
    const glm::vec3 reach = glm::abs(glm::vec3(m[0])) * half.x +
                            glm::abs(glm::vec3(m[1])) * half.y + glm::abs(glm::vec3(m[2])) * half.z;
    return {middle - reach, middle + reach};
  }

 private:
  friend class Physics;

  // A collider joins the physics when it first wakes: before that its node has never been
  // active, so nothing could meet it.
  void Awake() override;
  // Contacts end at once, so that enabling or activating it again is a new entry.
  void OnDisable() override;

  uint32_t id_ = 0;  // order of joining; orders pairs and ties
  bool joined_ = false;
  bool tracked_ = false;  // the previous step saw it live: its move since then is a sweep
};

}  // namespace sky
