#pragma once
// The player's files are the player's: the folders and files the game makes for them
// (progress, the log, which holds the device id) are readable by their owner only.
// Folders and files that exist already keep the modes they have.

#include <filesystem>
#include <system_error>

namespace sky {

// Makes `folder` and its missing parents, the last one 0700; sets `error` on failure.
void CreatePrivateFolder(const std::filesystem::path& folder, std::error_code& error);

// Makes `file` empty with mode 0600 when nothing is there (a symbolic link counts as
// something, and is not followed). Does nothing when it cannot: opening the file says why.
void CreatePrivateFile(const std::filesystem::path& file);

}  // namespace sky
