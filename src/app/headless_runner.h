#pragma once

#include "app/options.h"

namespace sky {

// Runs the game with no window and no sound, at a fixed step: as fast as it can for
// --frames N, else in real time until interrupted. Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace sky
