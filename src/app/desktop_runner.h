#pragma once

#include "app/options.h"

namespace sky {

// Runs the game in a desktop window with sound, mouse and touch, until the window closes
// (or for --frames N, or until --screenshot is written). Returns the process exit code: 2
// when there is no display to open the window on.
int RunDesktop(const Options& options);

}  // namespace sky
