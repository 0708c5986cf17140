#pragma once

#include <filesystem>
#include <string>

namespace sky {

// The folder for saved progress and logs: `requested` when given, else the per-user data
// folder (XDG rules, as SDL_GetPrefPath gives it). Created owner-only when missing; empty on
// failure.
std::filesystem::path ResolveDataDir(const std::string& requested);

}  // namespace sky
