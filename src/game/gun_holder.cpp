#include "game/gun_holder.h"

#include <string>

#include "game/game_manager.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "playfield/gun.h"

namespace sky {

// The reference's name is only spelled out when it is missing: the holder asks every step.
Gun& GunOf(const GameManager& gm, int k) {
  Gun* gun = gm.guns.at(static_cast<size_t>(k));
  if (!gun) ThrowMissingReference("guns[" + std::to_string(k) + "]");
  return *gun;
}

Image& HolderGauge(const GameManager& gm, int k) {
  return Require(gm.gunHolder, "gunHolder").Child(k).Child(0).RequireComponent<Image>();
}

void KnockOut(GameManager& gm, int k) {
  Gun& gun = GunOf(gm, k);
  gun.GetNode().SetActive(false);
  gun.inAnimation = false;
  gun.location = 0;
  HolderGauge(gm, k).SetFillAmount(0.0f);
}

bool NoGunInPlay(const GameManager& gm) {
  return !GunOf(gm, 0).GetNode().ActiveSelf() && !GunOf(gm, 1).GetNode().ActiveSelf();
}

}  // namespace sky
