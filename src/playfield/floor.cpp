// Placeholder: the real behaviour lands with its owner's branch.
#include "playfield/floor.h"

namespace sky {

void Floor::Update() {}
void Floor::ResetValues() {}
void Floor::PointerEnter(int32_t) {}
void Floor::PointerUp() {}
void Floor::PointerExit() {}
OperationTable Floor::Operations() const { return {}; }

}  // namespace sky
