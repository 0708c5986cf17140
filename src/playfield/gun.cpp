// Placeholder: the real behaviour lands with its owner's branch.
#include "playfield/gun.h"

namespace sky {

void Gun::EndAnimations() {}
void Gun::applyroottrue() {}
OperationTable Gun::Operations() const { return {}; }

}  // namespace sky
