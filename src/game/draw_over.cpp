#include "game/draw_over.h"

#include "game/game_manager.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "playfield/gun.h"
#include "targets/floating_sign.h"

namespace sky {

std::array<bool, kLaneCount> LanesWithGuns(const GameManager& gm) {
  std::array<bool, kLaneCount> hasGun{};
  for (int k = 0; k < kLaneCount; ++k) {
    for (const Gun* gun : gm.guns) {
      if (Require(gun, "guns").location == k + 1) hasGun[static_cast<size_t>(k)] = true;
    }
  }
  return hasGun;
}

std::array<int, kLaneCount> DrawOvers(const GameManager& gm, const Node& row) {
  std::array<bool, kLaneCount> armed{};
  for (int k = 0; k < kLaneCount; ++k) {
    armed[static_cast<size_t>(k)] = row.Child(k).RequireComponent<FloatingSign>().Armed();
  }
  const std::array<bool, kLaneCount> ownArmed = armed;
  const std::array<bool, kLaneCount> hasGun = LanesWithGuns(gm);
  std::array<int, kLaneCount> source{};
  source.fill(kNoDrawOver);
  for (size_t k = 0; k < source.size(); ++k) {
    if (!hasGun[k] || ownArmed[k]) continue;
    for (size_t m = 0; m < source.size(); ++m) {
      if (m == k || !armed[m] || hasGun[m]) continue;
      if (row.Child(static_cast<int>(m)).RequireComponent<FloatingSign>().Breaking()) continue;
      armed[m] = false;  // taken: a later lane cannot have it too
      source[k] = static_cast<int>(m);
      break;
    }
  }
  return source;
}

}  // namespace sky
