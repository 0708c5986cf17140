#pragma once
// --replay FILE --headless: plays a recorded session back as fast as it can and ends with
// the state and log the session ended with.

#include "app/options.h"

namespace sky {

// The exit code of a replay that stopped at a damaged frame or one the game disagrees with.
inline constexpr int kReplayStopped = 3;

int RunHeadlessReplay(const Options& options);

}  // namespace sky
