// Placeholder: the real behaviour lands with its owner's branch.
#include "game/game_manager.h"

namespace sky {

void GameManager::GetTuto() {}
void GameManager::SetTuto() {}
Sequence GameManager::TutoEnableCo(int32_t, int32_t) { co_return; }
void GameManager::TutoEnable(int32_t) {}
void GameManager::TutoDisable() {}

}  // namespace sky
