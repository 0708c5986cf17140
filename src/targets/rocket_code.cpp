#include "targets/rocket_code.h"

#include "game/game_manager.h"
#include "game/gun_holder.h"
#include "menus/menu_manager.h"
#include "platform/audio_source.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "playfield/board_layout.h"
#include "playfield/gun.h"

namespace sky {
namespace {

constexpr int kDestructionChild = 2;

// Children 0 and 1 are the rocket itself, shown until the impact.
void ShowRocketBody(const Node& rocket, bool shown) {
  rocket.Child(0).SetActive(shown);
  rocket.Child(1).SetActive(shown);
}

}  // namespace

void RocketCode::RocketSoundOn() {
  GameManager& gm = GameManager::Current();
  if (gm.soundV == 1) Require(gm.sound_rocket, "sound_rocket").Play();
}

void RocketCode::DisableChildrens() {
  ShowRocketBody(GetNode(), false);
  GameManager& gm = GameManager::Current();
  // A gun counts as standing where its `location` says, also in the middle of a move.
  for (int k = 0; k < kGunCount; ++k) {
    if (GunOf(gm, k).location == target) KnockOut(gm, k);
  }
}

void RocketCode::ActiveDesObj() { GetNode().Child(kDestructionChild).SetActive(true); }

void RocketCode::GameOverCheck() {
  Log::Write("GameOverCheck()");
  GameManager& gm = GameManager::Current();
  if (NoGunInPlay(gm)) Require(gm.mManager, "mManager").GameOver();
}

void RocketCode::DisableThis() {
  GameOverCheck();
  Node& rocket = GetNode();
  rocket.Child(kDestructionChild).SetActive(false);
  rocket.SetActive(false);
  // Ready for the next strike.
  ShowRocketBody(rocket, true);
}

OperationTable RocketCode::Operations() const {
  static constexpr Operation kOperations[] = {
      SKY_OPERATION(RocketCode, RocketSoundOn), SKY_OPERATION(RocketCode, DisableChildrens),
      SKY_OPERATION(RocketCode, ActiveDesObj),  SKY_OPERATION(RocketCode, GameOverCheck),
      SKY_OPERATION(RocketCode, DisableThis),
  };
  return kOperations;
}

}  // namespace sky
