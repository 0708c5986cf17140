#pragma once
// --keep-replays N: every session records itself into the data folder's "replays" folder,
// and only the newest N replays stay, so that a player can attach the one that shows a bug.

#include <cstdint>
#include <filesystem>
#include <string>

namespace sky {

// A new replay's path in DATA_DIR/replays/, after the oldest beyond `keep - 1` are removed;
// empty, with the reason in `error`, when the folder cannot be made.
std::filesystem::path NextKeptReplay(const std::filesystem::path& data_dir, int64_t keep,
                                     std::string& error);

}  // namespace sky
