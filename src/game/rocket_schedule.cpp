// Placeholder: the real behaviour lands with its owner's branch.
#include "game/game_manager.h"

namespace sky {

Sequence GameManager::RocketCortn() { co_return; }
Sequence GameManager::GunHolderCo() { co_return; }

}  // namespace sky
