#include "app/data_dir.h"

#include <SDL.h>

#include <system_error>

#include "platform/private_files.h"

namespace sky {

std::filesystem::path ResolveDataDir(const std::string& requested) {
  std::filesystem::path dir = requested;
  if (dir.empty()) {
    char* pref = SDL_GetPrefPath("", "skylanes");
    if (!pref) return {};
    dir = pref;
    SDL_free(pref);
  }
  std::error_code error;
  CreatePrivateFolder(dir, error);
  if (error || !std::filesystem::is_directory(dir)) return {};
  return dir;
}

}  // namespace sky
