// Placeholder: the real behaviour lands with its owner's branch.
#include "game/game_manager.h"

namespace sky {

void GameManager::ShowAndSetLevel(bool) {}
int32_t GameManager::GetUfoNumForLevel(int32_t) const { return 0; }
int32_t GameManager::GetUfoPossibility(int32_t) const { return 0; }
void GameManager::UfoNumberAdder(int32_t) {}
void GameManager::UfoDestroyFunction() {}
Sequence GameManager::LvlUp() { co_return; }
void GameManager::LvlUpDisable() {}
void GameManager::SetSignMin() {}
void GameManager::SetSignMax() {}
void GameManager::ApplyLevelSettings() {}

}  // namespace sky
