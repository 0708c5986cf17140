// Placeholder: the real behaviour lands with its owner's branch.
#include "targets/ufo_beam.h"

namespace sky {

void UFOBeam::beamShot() {}
void UFOBeam::beamDisable() {}
void UFOBeam::GameOverCheck() {}
OperationTable UFOBeam::Operations() const { return {}; }

}  // namespace sky
