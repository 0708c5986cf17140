/*
 * Folders and files get their restrictive mode in the creating call itself, so they never exist
 * with a wider one.
 */
#include "platform/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sky {

void CreatePrivateFolder(const std::filesystem::path& folder, std::error_code& error) {
  error.clear();
  std::error_code absent;
  if (std::filesystem::is_directory(folder, absent)) return;
  if (folder.has_parent_path()) {
    std::filesystem::create_directories(folder.parent_path(), error);
    if (error) return;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error.assign(errno, std::generic_category());
  }
}

void CreatePrivateFile(const std::filesystem::path& file) {
  // O_EXCL fails on an existing path, leaving its contents and mode alone; the umask can only
  // narrow 0600.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

}  // namespace sky
