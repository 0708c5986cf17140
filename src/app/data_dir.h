#pragma once

#include <filesystem>
#include <string>

namespace sky {

// The folder for saved progress and logs: `requested` when given, else the per-user data
// folder by the XDG rules ($XDG_DATA_HOME/skylanes or ~/.local/share/skylanes), found
// without the window system so that headless runs need none. Created owner-only when
// missing; empty on failure.
std::filesystem::path ResolveDataDir(const std::string& requested);

}  // namespace sky
