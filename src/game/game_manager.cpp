// Placeholder: the real behaviour lands with its owner's branch.
#include "game/game_manager.h"

namespace sky {

void GameManager::Awake() {}
void GameManager::Start() {}
void GameManager::Update() {}
void GameManager::SavePlayerPref() {}
void GameManager::SetScoreText(bool) {}
void GameManager::SetCoinUI() {}
void GameManager::SoundGet() {}
void GameManager::SoundSet() {}
void GameManager::SoundTrigger() {}
void GameManager::SetRecord(int32_t) {}
void GameManager::SetRank(int32_t) {}
OperationTable GameManager::Operations() const { return {}; }

}  // namespace sky
