// Placeholder: the real behaviour lands with its owner's branch.
#include "targets/floating_sign.h"

namespace sky {

void FloatingSign::Reset() {}
void FloatingSign::OnTriggerEnter(Collider&) {}
void FloatingSign::SignHit(int32_t) {}
Sequence FloatingSign::TimesDecreasement(int32_t, int32_t) { co_return; }
Sequence FloatingSign::DestroyObj() { co_return; }
Sequence FloatingSign::LaserBeamOnOfff() { co_return; }
void FloatingSign::LaserBeamChildOff() {}
OperationTable FloatingSign::Operations() const { return {}; }

}  // namespace sky
