#include "game/draw_over.h"

#include "game/game_manager.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "playfield/gun.h"
#include "targets/floating_sign.h"

namespace sky {
namespace {

// A set of lanes: bit k for lane k + 1.
using Lanes = unsigned;

constexpr Lanes Bit(int k) { return 1u << k; }

Lanes GunLanes(const GameManager& gm) {
  Lanes lanes = 0;
  for (const Gun* gun : gm.guns) {
    const int32_t location = Require(gun, "guns").location;
    if (location >= 1 && location <= kLaneCount) lanes |= Bit(location - 1);
  }
  return lanes;
}

}  // namespace

std::array<bool, kLaneCount> LanesWithGuns(const GameManager& gm) {
  const Lanes lanes = GunLanes(gm);
  std::array<bool, kLaneCount> hasGun{};
  for (int k = 0; k < kLaneCount; ++k) hasGun[static_cast<size_t>(k)] = (lanes & Bit(k)) != 0;
  return hasGun;
}

std::array<int, kLaneCount> DrawOvers(const GameManager& gm, const Node& row) {
  Lanes armed = 0;
  for (int k = 0; k < kLaneCount; ++k) {
    if (FloatingSign::Of(row.Child(k)).Armed()) armed |= Bit(k);
  }
  const Lanes guns = GunLanes(gm);
  const Lanes wanting = guns & ~armed;  // a gun but no armed sign of its own
  Lanes offered = armed & ~guns;        // an armed sign and no gun
  std::array<int, kLaneCount> source{};
  source.fill(kNoDrawOver);
  if (!wanting || !offered) return source;  // most rows
  for (int k = 0; k < kLaneCount; ++k) {
    if (!(wanting & Bit(k))) continue;
    for (int m = 0; m < kLaneCount; ++m) {
      if (!(offered & Bit(m))) continue;
      if (FloatingSign::Of(row.Child(m)).Breaking()) continue;
      offered &= ~Bit(m);  // taken: a later lane cannot have it too
      source[static_cast<size_t>(k)] = m;
      break;
    }
  }
  return source;
}

}  // namespace sky
