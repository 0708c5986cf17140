// Placeholder: the real behaviour lands with its owner's branch.
#include "game/game_manager.h"

namespace sky {

void GameManager::BulletPass() {}
void GameManager::ShootSoundRule() {}
Sequence GameManager::SetOnBullet(Node*) { co_return; }
void GameManager::BulletSpeed(Node*) {}
void GameManager::BtnTest() {}
void GameManager::BtnSpeedSet(Node*) {}
void GameManager::BtnMinSet(Node*) {}
void GameManager::BtnMaxSet(Node*) {}

}  // namespace sky
