/*
 * Finishes the lane move that the floor starts: the gun already holds its new `location`, and
 * EndAnimations returns both animators to rest, puts the node exactly in that lane and ends the
 * move.
 */
#include "playfield/gun.h"

#include <array>
#include <glm/glm.hpp>

#include "platform/animator.h"
#include "platform/log_line.h"
#include "platform/node.h"
#include "playfield/lane_positions.h"

namespace sky {

void Gun::EndAnimations() {
  Node& node = GetNode();
  Animator& animator = node.RequireComponent<Animator>();
  // Clears the move's state, from * 10 + to: 13 for a move from lane 1 to lane 3.
  animator.SetInteger("state", 0);
  node.Child(0).RequireComponent<Animator>().SetInteger("state", 0);
  // Root motion off while the gun is put in place, so the animation does not fight it.
  animator.apply_root_motion = false;
  // Lanes count from 1, so lane 3 reads kGunRest[2]; a location outside the table leaves the gun
  // where it stands.
  if (location >= 1 && location <= static_cast<int32_t>(kGunRest.size())) {
    node.SetLocalPosition(kGunRest[location - 1]);
  }
  animator.apply_root_motion = true;
  const glm::vec3 at = node.LocalPosition();
  LogLine()
      .Add("gunname=")
      .Add(node.Name())
      .Add("  tra=(")
      .Add(at.x)
      .Add(" , ")
      .Add(at.y)
      .Add(" , ")
      .Add(at.z)
      .Add(")")
      .Write();
  // Until this is cleared, Floor::Update drops every selection the player starts.
  inAnimation = false;
}

void Gun::applyroottrue() { GetNode().RequireComponent<Animator>().apply_root_motion = true; }

OperationTable Gun::Operations() const {
  // Static because a delayed call holds a pointer to its Operation until it is due.
  static constexpr Operation kOperations[] = {SKY_OPERATION(Gun, EndAnimations),
                                              SKY_OPERATION(Gun, applyroottrue)};
  return kOperations;
}

}  // namespace sky
