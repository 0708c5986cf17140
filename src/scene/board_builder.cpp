/*
 * Builds the nodes for targets, bullets and the laser and returns them as the pointers in a Board.
 * BuildBoard makes three roots in turn, and the helpers above it each add one piece under a given
 * parent. The game addresses these nodes by child index, so the order of the Add calls is part of
 * the layout, and AsPart pairs a piece with its part name. Signs, pickups, bullets and the laser
 * all end up inactive, so the finished board is empty until other code switches them on.
 */
#include "scene/board_builder.h"

#include <string>

#include "platform/animator.h"
#include "platform/node.h"
#include "platform/visuals.h"
#include "platform/world.h"
#include "playfield/bullet.h"
#include "scene/break_burst.h"
#include "scene/node_parts.h"
#include "targets/floating_sign.h"
#include "targets/ufo_beam.h"

namespace sky::scene {
namespace {

constexpr float kCountTextSize = 0.6f;
constexpr float kShapeScale = 0.85f;
// The count label stands on the sign's front face, its digits over the kind's shape.
constexpr glm::vec3 kCountPosition{0.0f, 0.0f, kSignSize.z * 0.5f + 0.02f};
// Relative to the count label, its parent: 0.01 behind the digits and still 0.01 in front of the
// sign's face, so the three do not share a plane.
constexpr glm::vec3 kShapePosition{0.0f, 0.0f, -0.01f};
constexpr glm::vec3 kArmedPosition{0.0f, -kSignSize.y * 0.5f, 0.0f};
constexpr glm::vec3 kArmedSize{0.3f, 0.15f, 0.3f};
// The beam's ray reaches from the sign's underside to the floor at the lowest firing height.
constexpr float kRayLength = 1.6f;
// The ray's centre lies half its length, 0.8, below the sign's underside, so its top end meets the
// sign.
constexpr glm::vec3 kRayPosition{0.0f, -kSignSize.y * 0.5f - kRayLength * 0.5f, 0.0f};
constexpr glm::vec3 kRaySize{0.25f, kRayLength, 0.25f};

constexpr glm::vec3 kWormholeSize{1.0f, 1.0f, 0.15f};
constexpr glm::vec3 kBombShellSize{0.8f, 0.8f, 0.8f};
// The fuse reaches from 0.35 to 0.65 above the bomb's centre, so its foot is sunk into the shell,
// whose top is at 0.4.
constexpr glm::vec3 kBombFusePosition{0.0f, 0.5f, 0.0f};
constexpr glm::vec3 kBombFuseSize{0.12f, 0.3f, 0.12f};

constexpr glm::vec3 kFlashSize{kLaserSize.x, kLaserSize.y, 1.0f};
// Centred on the top edge of the laser's box and as wide as the box.
constexpr glm::vec3 kLaserLinePosition{0.0f, kLaserSize.y * 0.5f, 0.0f};
constexpr glm::vec3 kLaserLineSize{kLaserSize.x, 0.06f, 0.06f};

// In front of the sign's face, towards the camera.
constexpr glm::vec3 kBurstPosition{0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kBurstColour{1.0f, 0.85f, 0.45f, 1.0f};

// The burst sits under the break effect, so it is shown and hidden with it. No scale is set here
// because BreakBurst writes the node's scale on each update.
void AddBreakBurst(Node& effect, const SceneLook& look) {
  Node& node = effect.AddChild("Burst");
  node.SetLocalPosition(kBurstPosition);
  auto& flash = node.AddComponent<SpriteRenderer>();
  flash.sprite = look.laser_flash;
  flash.color = kBurstColour;
  node.AddComponent<BreakBurst>().flash = &flash;
}

// The beam node: fires when switched on (its animation), with the armed marker and the ray.
Node& AddBeam(Node& sign, const SceneContent& content) {
  Node& beam = sign.AddChild("Beam");
  beam.AddComponent<UFOBeam>();
  beam.AddComponent<Animator>().controller = content.animations.beam;
  AsPart(BeamPart::kArmedMarker, AddMesh(beam, kBeamArmedName, MeshShape::kSphere,
                                         content.look.armed_marker, kArmedPosition, kArmedSize));
  // The ray is off in its own right as well as through the beam, so switching the beam on shows
  // the marker alone until the ray is switched on too.
  AsPart(BeamPart::kRay, AddMesh(beam, kBeamRayName, MeshShape::kCylinder, content.look.beam_ray,
                                 kRayPosition, kRaySize))
      .SetActive(false);
  beam.SetActive(false);
  return beam;
}

Node& AddCountLabel(Node& sign, const SceneLook& look) {
  Node& count = sign.AddChild("Count");
  count.SetLocalPosition(kCountPosition);
  count.AddComponent<TextMesh>().size = kCountTextSize;
  Node& shape = count.AddChild("Shape");
  shape.SetLocalPosition(kShapePosition);
  shape.SetLocalScale(glm::vec3(kShapeScale));
  auto& picture = shape.AddComponent<SpriteRenderer>();
  picture.sprite = look.sign_shape[0];
  picture.color = kSignShapeTint;
  return count;
}

// A sign, undressed: the row's recycling dresses it and switches it on.
Node& AddSign(Node& row, int slot, const SceneContent& content) {
  Node& sign = row.AddChild("Sign" + std::to_string(slot + 1));
  sign.SetLocalPosition(kSignHome[slot]);
  sign.AddComponent<FloatingSign>();
  AddBoxCollider(sign, glm::vec3(0.0f), kSignSize, true);
  AddSignParts(sign, content);
  sign.SetActive(false);
  return sign;
}

// A pickup waits hidden in the middle lane; the row's refill moves it to its lane.
Node& AddPickup(Node& row, const char* name) {
  Node& pickup = row.AddChild(name);
  pickup.SetTag(name);
  // Only x comes from the sign's home; height and depth are the pickups' own.
  pickup.SetLocalPosition({kSignHome[Index(RowSlot::kLane2Sign)].x, kPickupHeight, kPickupDepth});
  AddBoxCollider(pickup, kPickupColliderCentre, kPickupColliderSize, false);
  pickup.SetActive(false);
  return pickup;
}

Node& AddWormhole(Node& row, const SceneLook& look) {
  Node& wormhole = AddPickup(row, "WormHole");
  AddMesh(wormhole, "Ring", MeshShape::kCylinder, look.wormhole, glm::vec3(0.0f), kWormholeSize);
  return wormhole;
}

Node& AddBomb(Node& row, const SceneLook& look) {
  Node& bomb = AddPickup(row, "Bomb");
  AddBombParts(bomb, look);
  return bomb;
}

// Rows stand evenly spaced upward from the recycle height, all empty.
Node& BuildSignRows(World& world, const SceneContent& content) {
  Node& rows = world.CreateNode("SignsParent");
  for (int r = 0; r < kRowCount; ++r) {
    Node& row = rows.AddChild("Row" + std::to_string(r));
    // Row 0 stands at the recycle height itself, and row r is r spacings above it.
    row.SetLocalPosition({0.0f, kRecycleHeight + kRowSpacing * static_cast<float>(r), 0.0f});
    for (int slot = 0; slot < kLaneCount; ++slot) {
      // The cast relies on the first RowSlot values being the signs in lane order, slot 0 for lane
      // 1. The two pickups come after them.
      AsPart(static_cast<RowSlot>(slot), AddSign(row, slot, content));
    }
    AsPart(RowSlot::kWormhole, AddWormhole(row, content.look));
    AsPart(RowSlot::kBomb, AddBomb(row, content.look));
  }
  return rows;
}

// Each lane's bullets start hidden, one every kBulletSpacing from 0 up; the first is the
// lowest.
Node& BuildBulletLanes(World& world, const SceneLook& look, std::array<Node*, kLaneCount>& lowest) {
  Node& lanes = world.CreateNode("Bullets");
  for (int lane = 0; lane < kLaneCount; ++lane) {
    Node& stream = lanes.AddChild("Lane" + std::to_string(lane + 1));
    // The lane takes x and z from the sign's home, so its bullets stand in line with that lane's
    // signs.
    stream.SetLocalPosition({kSignHome[lane].x, 0.0f, kSignHome[lane].z});
    for (int i = 0; i < kBulletsPerLane; ++i) {
      Node& bullet =
          AddMesh(stream, "Bullet" + std::to_string(i), MeshShape::kSphere, look.bullet[0],
                  {0.0f, kBulletSpacing * static_cast<float>(i), 0.0f}, kBulletSize);
      bullet.SetTag("Bullet");
      bullet.AddComponent<Bullet>();
      AddBoxCollider(bullet, glm::vec3(0.0f), glm::vec3(1.0f), false);  // the node's scale
      bullet.SetActive(false);
    }
    // Child 0 is the bullet made with i = 0, at height 0. It is read after the loop, once it
    // exists, so a lane needs at least one bullet.
    lowest[lane] = &stream.Child(0);
  }
  return lanes;
}

Node& BuildLaser(World& world, const SceneLook& look) {
  Node& laser = world.CreateNode("LaserBeam");
  laser.SetTag("Laser");
  laser.SetLocalPosition(kLaserCentre);
  // The size goes into the collider and not into the node's scale, as it does for the bullets. The
  // flash and the line below can then carry their own scales without being stretched by the
  // parent.
  AddBoxCollider(laser, glm::vec3(0.0f), kLaserSize, false);
  Node& flash = laser.AddChild("Flash");
  flash.SetLocalScale(kFlashSize);
  auto& sprite = flash.AddComponent<SpriteRenderer>();
  sprite.sprite = look.laser_flash;
  sprite.color = kLaserFlashColour;
  flash.SetActive(false);
  AddMesh(laser, "Line", MeshShape::kBox, look.laser, kLaserLinePosition, kLaserLineSize);
  laser.SetActive(false);
  return laser;
}

}  // namespace

void AddSignParts(Node& sign, const SceneContent& content) {
  const SceneLook& look = content.look;
  AsPart(SignPart::kBody,
         AddMesh(sign, "Body", MeshShape::kBox, look.sign_body, glm::vec3(0.0f), kSignSize));
  AsPart(SignPart::kCountLabel, AddCountLabel(sign, look));
  AsPart(SignPart::kParticles,
         AddParticles(sign, "Particles", look.kind_glow[0], glm::vec3(0.0f), true));
  Node& effect = AddParticles(sign, "Break", look.sign_break, glm::vec3(0.0f), false);
  AddBreakBurst(effect, look);
  AsPart(SignPart::kBreakEffect, effect);
  AsPart(SignPart::kBeam, AddBeam(sign, content));
}

void AddBombParts(Node& bomb, const SceneLook& look) {
  AsPart(BombPart::kShell, AddMesh(bomb, "Shell", MeshShape::kSphere, look.bomb_shell,
                                   glm::vec3(0.0f), kBombShellSize));
  AsPart(BombPart::kFuse, AddMesh(bomb, "Fuse", MeshShape::kCylinder, look.bomb_fuse,
                                  kBombFusePosition, kBombFuseSize));
  AsPart(BombPart::kExplosion,
         AddParticles(bomb, "Explosion", look.explosion, glm::vec3(0.0f), false));
}

// Separate statements keep the order in which the roots are created, which is also the order of
// their frame ticks. BuildBulletLanes fills bullets_last through its reference parameter.
Board BuildBoard(World& world, const SceneContent& content) {
  Board board;
  board.signs_parent = &BuildSignRows(world, content);
  board.bullets_parent = &BuildBulletLanes(world, content.look, board.bullets_last);
  board.laser = &BuildLaser(world, content.look);
  return board;
}

}  // namespace sky::scene
