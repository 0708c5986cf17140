// Placeholder: the real behaviour lands with its owner's branch.
#include "game/game_manager.h"

namespace sky {

void GameManager::RowPass() {}
Sequence GameManager::UfoMove(int32_t, Node*) { co_return; }

}  // namespace sky
