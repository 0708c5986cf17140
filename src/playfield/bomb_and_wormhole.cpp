#include <string>

#include "game/game_manager.h"
#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "playfield/board_layout.h"
#include "playfield/floor.h"
#include "targets/floating_sign.h"

namespace sky {
namespace {

// Enough to break any sign at once.
constexpr int32_t kBombDamage = 100000;
constexpr float kFuseSeconds = 0.1f;
constexpr float kExplosionSeconds = 1.0f;
constexpr float kWormHoleSeconds = 10.0f;

Node& Part(const Node& bomb, BombPart part) { return bomb.Child(Index(part)); }

// Shows the bomb whole (its two visible parts) or shattered (its explosion).
void ShowBombWhole(const Node& bomb, bool whole) {
  Part(bomb, BombPart::kShell).SetActive(whole);
  Part(bomb, BombPart::kFuse).SetActive(whole);
}

// Only an intact sign still shows its count label; a breaking one has hidden it.
bool IsIntact(const Node& sign) {
  return sign.ActiveSelf() && sign.Child(Index(SignPart::kCountLabel)).ActiveSelf();
}

}  // namespace

Sequence Floor::BombExplode(Node* bomb) {
  Node& node = Require(bomb, "bomb");
  Node& row = Require(node.Parent(), "bomb row");
  Part(node, BombPart::kExplosion).SetActive(true);
  node.RequireComponent<Collider>().SetEnabled(false);
  if (GameManager::Current().soundV == 1)
    Require(GameManager::Current().sound_bombexplode, "sound_bombexplode").Play();
  co_await WaitSeconds{kFuseSeconds};

  ShowBombWhole(node, false);
  Log::Write("BS:" + std::to_string(row.SiblingIndex()));
  for (int slot = 0; slot < kLaneCount; ++slot) {
    Node& sign = row.Child(slot);
    if (IsIntact(sign)) sign.RequireComponent<FloatingSign>().SignHit(kBombDamage);
  }
  co_await WaitSeconds{kExplosionSeconds};

  // Stored, ready for the row's next placement.
  node.SetActive(false);
  Part(node, BombPart::kExplosion).SetActive(false);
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
