// Placeholder: the real behaviour lands with its owner's branch.
#include "game/tuto_part.h"

namespace sky {

void TutoPart::DisableThis() {}
OperationTable TutoPart::Operations() const { return {}; }

}  // namespace sky
