#pragma once
// Moving an unusable database file out of the way without losing it: the player's progress
// may still be recoverable by hand from the moved copy.

#include <chrono>
#include <filesystem>
#include <system_error>

namespace sky {

// Renames `file`, with its -wal and -shm companions, to "<file>.unreadable-YYYYMMDD-HHMMSS"
// (local time of `now`), adding "-2", "-3" ... when that name is taken, so that no earlier
// copy is overwritten. Returns the new name of `file`, or sets `error` and returns empty.
std::filesystem::path MoveAside(const std::filesystem::path& file,
                                std::chrono::system_clock::time_point now, std::error_code& error);

}  // namespace sky
