#include <string>

#include "game/game_manager.h"
#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "playfield/floor.h"
#include "targets/floating_sign.h"

namespace sky {
namespace {

constexpr int kSignSlots = 3;
constexpr int kExplosionChild = 2;
constexpr int kCountLabelChild = 1;
// Enough to break any sign at once.
constexpr int32_t kBombDamage = 100000;
constexpr float kFuseSeconds = 0.1f;
constexpr float kExplosionSeconds = 1.0f;
constexpr float kWormHoleSeconds = 10.0f;


// Shows the bomb whole (its two visible parts) or shattered (its explosion).
void ShowBombWhole(Node& bomb, bool whole) {
  bomb.Child(0).SetActive(whole);
  bomb.Child(1).SetActive(whole);
}

// Only an intact sign still shows its count label; a breaking one has hidden it.
bool IsIntact(const Node& sign) {
  return sign.ActiveSelf() && sign.Child(kCountLabelChild).ActiveSelf();
}

}  // namespace

Sequence Floor::BombExplode(Node* bomb) {
  Node& node = Require(bomb, "bomb");
  Node& row = Require(node.Parent(), "bomb row");
  node.Child(kExplosionChild).SetActive(true);
  node.RequireComponent<Collider>().SetEnabled(false);
  if (GameManager::Current().soundV == 1) Require(GameManager::Current().sound_bombexplode, "sound_bombexplode").Play();
  co_await WaitSeconds{kFuseSeconds};

  ShowBombWhole(node, false);
  Log::Write("BS:" + std::to_string(row.SiblingIndex()));
  for (int slot = 0; slot < kSignSlots; ++slot) {
    Node& sign = row.Child(slot);
    if (IsIntact(sign)) sign.RequireComponent<FloatingSign>().SignHit(kBombDamage);
  }
  co_await WaitSeconds{kExplosionSeconds};

  // Stored, ready for the row's next placement.
  node.SetActive(false);
  node.Child(kExplosionChild).SetActive(false);
  node.RequireComponent<Collider>().SetEnabled(true);
  ShowBombWhole(node, true);
}

Sequence Floor::WormHoleFunction(int32_t anum) {
  timerAN = anum;
  GameManager::Current().wormhole = true;
  co_await WaitSeconds{kWormHoleSeconds};
  // A later wormhole took over the token: its own sequence ends the slowdown.
  if (timerAN == anum) GameManager::Current().wormhole = false;
}

}  // namespace sky
