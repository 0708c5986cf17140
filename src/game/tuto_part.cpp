#include "game/tuto_part.h"

#include "platform/node.h"

namespace sky {

// Closes the page tapped. The bomb and wormhole pages under it froze play and wait for
// their pickup: closing them all with a rocket page left the board frozen with nothing shown.
void TutoPart::DisableThis() { GetNode().SetActive(false); }

OperationTable TutoPart::Operations() const {
  static constexpr Operation kOperations[] = {SKY_OPERATION(TutoPart, DisableThis)};
  return kOperations;
}

}  // namespace sky
