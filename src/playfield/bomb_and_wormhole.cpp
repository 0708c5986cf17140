// Placeholder: the real behaviour lands with its owner's branch.
#include "playfield/floor.h"

namespace sky {

Sequence Floor::BombExplode(Node*) { co_return; }
Sequence Floor::WormHoleFunction(int32_t) { co_return; }

}  // namespace sky
