#include "app/data_dir.h"

#include <cstdlib>
#include <system_error>

#include "platform/private_files.h"

namespace sky {
namespace {

std::filesystem::path FromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? std::filesystem::path(value) : std::filesystem::path();
}

// The per-user data folder by the XDG rules: $XDG_DATA_HOME, else ~/.local/share, where an
// unset, empty or relative variable counts as absent. Empty when there is neither.
std::filesystem::path UserDataDir() {
  if (const auto data_home = FromEnvironment("XDG_DATA_HOME"); data_home.is_absolute()) {
    return data_home / "skylanes";
  }
  if (const auto home = FromEnvironment("HOME"); home.is_absolute()) {
    return home / ".local" / "share" / "skylanes";
  }
  return {};
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::string& requested) {
  std::filesystem::path dir = requested;
  if (dir.empty()) {
    dir = UserDataDir();
    if (dir.empty()) return {};
  }
  std::error_code error;
  CreatePrivateFolder(dir, error);
  if (error || !std::filesystem::is_directory(dir)) return {};
  return dir;
}

}  // namespace sky
