#pragma once
// SQLite's memory from free lists of size classes that keep what SQLite hands back, instead of
// the heap: the buffers of every commit are then reused, and steady play takes no heap memory
// for its saves. The lists keep at most the most ever in use at once of each size.

namespace sky {

// Takes effect only before SQLite first starts in the process; later calls change nothing.
void UseRecyclingSqliteMemory();

}  // namespace sky
