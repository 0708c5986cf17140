#include "targets/ufo_beam.h"

#include "game/game_manager.h"
#include "game/gun_holder.h"
#include "menus/menu_manager.h"
#include "platform/int32.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "playfield/board_layout.h"
#include "playfield/gun.h"

namespace sky {
namespace {

// The run ends this long after the last gun is knocked out, so the beam can be seen.
constexpr float kGameOverDelay = 0.5f;

Node& SignOf(const UFOBeam& beam) { return Require(beam.GetNode().Parent(), "beam's sign"); }

// The lane of a sign by its local x: the side lanes lie beyond ±1.
int32_t LaneAt(float x) {
  if (x < -1.0f) return 1;
  if (x > 1.0f) return 3;
  return 2;
}

}  // namespace

void UFOBeam::beamShot() {
  const int32_t lane = LaneAt(SignOf(*this).LocalPosition().x);
  GameManager& gm = GameManager::Current();
  for (int k = 0; k < kGunCount; ++k) {
    const Gun& gun = GunOf(gm, k);
    if (gun.location != lane) continue;
    if (gun.inAnimation) return;  // a moving gun escapes, and the beam is spent
    KnockOut(gm, k);
    GameOverCheck();
  }
}

void UFOBeam::GameOverCheck() {
  Log::Write("GameOverCheck()");
  GameManager& gm = GameManager::Current();
  if (NoGunInPlay(gm)) Require(gm.mManager, "mManager").Invoke("GameOver", kGameOverDelay);
}

void UFOBeam::beamDisable() {
  GameManager& gm = GameManager::Current();
  gm.UfoNumber = WrapSub(gm.UfoNumber, 1);
  // The sign leaves unbroken: no score, no coins, no count towards the level.
  SignOf(*this).SetActive(false);
}

OperationTable UFOBeam::Operations() const {
  static constexpr Operation kOperations[] = {
      SKY_OPERATION(UFOBeam, beamShot),
      SKY_OPERATION(UFOBeam, beamDisable),
      SKY_OPERATION(UFOBeam, GameOverCheck),
  };
  return kOperations;
}

}  // namespace sky
