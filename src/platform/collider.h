#pragma once
// A box collider on a node. Its box (centre and size, in the node's own space) follows the
// node's full transform; the physics step and the ray cast use the axis-aligned world box
// that holds it, so a rotated collider reaches a little past its corners. Its changes (and
// its node's) reach the physics as they happen.

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/bounds.h"
#include "platform/box4.h"
#include "platform/component.h"
#include "platform/node.h"
#include "platform/physics.h"

namespace sky {

class Collider final : public Component {
 public:
  ~Collider() override;

  const glm::vec3& Center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  const glm::vec3& Size() const { return size_; }
  void SetSize(const glm::vec3& size);
  // Triggers report entries; two plain colliders pass through each other unheard.
  bool IsTrigger() const { return is_trigger_; }
  void SetTrigger(bool trigger);

  // The world-space box around the transformed collider, as it stands now.
  Bounds WorldBounds() const { return WorldBox().ToBounds(); }

 private:
  friend class Node;
  friend class Physics;

  // A collider joins the physics when it first wakes: before that its node has never been
  // active, so nothing could meet it.
  void Awake() override;
  void OnEnable() override;
  // Contacts end at once, so that enabling or activating it again is a new entry.
  void OnDisable() override;

  // From its node: the world transform may have changed, or the node is destroyed. Inline:
  // every move of its node comes here. The node lists only colliders that joined the
  // physics, so there is one to tell.
  void TransformChanged() { physics_->Moved(slot_); }
  void Destroyed();
  void ShapeChanged();
  // WorldBounds() in the physics' form. Inline: the physics measures every collider that
  // moved, every step. The centre as m * vec4(center_, 1) sums it.
  Box4 WorldBox() const {
    const Node& node = GetNode();
    const glm::mat4& m = node.LocalToWorldAfterMove();
    if (node.BasisVersion() != shape_version_) MeasureShape(m);
    const Float4 middle = center_xy_ + (center_z_ + Load4(m[3]));
    return {middle - reach_, middle + reach_};
  }
  // The reach and the parts of the centre that the basis alone decides.
  void MeasureShape(const glm::mat4& m) const;

  // What a move of its node and the physics' measure read come first, beside the node
  // pointer of the component before them: every step reads them for each collider that moved.
  uint32_t slot_ = 0;           // where the physics keeps it
  Physics* physics_ = nullptr;  // the one it joined, once awake
  // The half-extents of the world box and the centre's offset, for the basis version
  // shape_version_ (none after a change of shape): a node that only moved keeps them.
  mutable Float4 reach_{};
  // The centre's offset from the node's origin, m[0] * x + m[1] * y and m[2] * z: apart, so
  // that adding the origin sums as the product does.
  mutable Float4 center_xy_{};
  mutable Float4 center_z_{};
  mutable uint32_t shape_version_ = Node::kNoBasisVersion;
  Collider* next_on_node_ = nullptr;  // a list through the node's colliders: no heap memory
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
  bool is_trigger_ = false;
  uint32_t id_ = 0;  // order of joining; orders pairs and ties
};

}  // namespace sky
