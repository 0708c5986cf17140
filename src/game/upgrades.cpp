// Placeholder: the real behaviour lands with its owner's branch.
#include "game/game_manager.h"

namespace sky {

void GameManager::SetBulletPower() {}
void GameManager::SetBulletSpeed() {}
void GameManager::SetLaserPower() {}
Sequence GameManager::SetCoinCo() { co_return; }

}  // namespace sky
