#pragma once
// The board's shape: how many lanes and guns there are, the children of a sign row, a sign,
// its beam and a bomb in the order the scene's builder adds them, and the heights at which
// rows and bullets change what they do. The builder, the game, the autoplay, the script
// targets and the tests all read the board through these names.

namespace sky {

inline constexpr int kLaneCount = 3;
inline constexpr int kGunCount = 2;

// A sign row's children: the signs of lanes 1 to 3, then the two pickups.
enum class RowSlot { kLane1Sign, kLane2Sign, kLane3Sign, kWormhole, kBomb };
// A sign's children.
enum class SignPart { kBody, kCountLabel, kParticles, kBreakEffect, kBeam };
inline constexpr int kSignParts = 5;  // kBeam is the last
// A sign's beam's children: the marker that shows while the sign can fire, and the ray.
enum class BeamPart { kArmedMarker, kRay };
// A bomb's children: the two that show until it goes off, then the explosion.
enum class BombPart { kShell, kFuse, kExplosion };

// A part's child index under its node.
template <class Part>
constexpr int Index(Part part) {
  return static_cast<int>(part);
}

// The signs fill the first slots, lane k's at slot k - 1, so loops over lanes index them.
static_assert(Index(RowSlot::kWormhole) == kLaneCount);

// Sign rows: local heights under SignsParent. Rows are recycled at or below kRecycleHeight
// and come back at kRefillHeight; a row at kRecycledRowHeight or above has come back, so
// its signs were dressed anew.
inline constexpr int kRowCount = 4;
inline constexpr float kRecycleHeight = 1.5f;
inline constexpr float kRefillHeight = 10.5f;
inline constexpr float kRecycledRowHeight = 9.5f;
// Below kLaserHeight a row with signs switches the laser on; below kFiringHeight its signs
// fire at the guns under them or slide over to one.
inline constexpr float kLaserHeight = 5.0f;
inline constexpr float kFiringHeight = 2.2f;
// Above this world height a sign ignores the bullets and the laser.
inline constexpr float kSignHitLimit = 7.8f;
// A pickup's place in its row, at the x of its lane's sign.
inline constexpr float kPickupHeight = -0.1f;
inline constexpr float kPickupDepth = -2.6f;

// Bullets rise in their lane's local y, kBulletSpacing apart, and are recycled above
// kBulletTop.
inline constexpr float kBulletSpacing = 0.6f;
inline constexpr float kBulletTop = 9.61f;

}  // namespace sky
