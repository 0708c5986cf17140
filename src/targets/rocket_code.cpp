// Placeholder: the real behaviour lands with its owner's branch.
#include "targets/rocket_code.h"

namespace sky {

void RocketCode::RocketSoundOn() {}
void RocketCode::DisableChildrens() {}
void RocketCode::ActiveDesObj() {}
void RocketCode::GameOverCheck() {}
void RocketCode::DisableThis() {}
OperationTable RocketCode::Operations() const { return {}; }

}  // namespace sky
