/*
 * Chooses one free name for the database and its companion files, then renames them one by one,
 * ending at the first failure. The shared base name keeps the log matched to the moved copy.
 */
#include "platform/sqlite/move_aside.h"

#include <ctime>
#include <string>

namespace sky {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCompanions[] = {"-wal", "-shm"};

std::string TimeStamp(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool Exists(const fs::path& path) {
  std::error_code ignored;
  // The link itself is checked, not what it points to, so a dangling link still counts as
  // existing.
  return fs::exists(fs::symlink_status(path, ignored));
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  return fs::path(path.string() + suffix);
}

bool Taken(const fs::path& target) {
  if (Exists(target)) return true;
  for (const char* companion : kCompanions) {
    if (Exists(WithSuffix(target, companion))) return true;
  }
  return false;
}

fs::path FreeName(const fs::path& file, std::chrono::system_clock::time_point now) {
  const std::string base = file.string() + ".unreadable-" + TimeStamp(now);
  fs::path target = base;
  // Each try starts again from the base: X, then X-2, then X-3.
  for (int n = 2; Taken(target); ++n) target = base + "-" + std::to_string(n);
  return target;
}

}  // namespace

fs::path MoveAside(const fs::path& file, std::chrono::system_clock::time_point now,
                   std::error_code& error) {
  const fs::path target = FreeName(file, now);
  // Companions go first: a log left behind at the old name would be replayed into the new
  // database created there.
  for (const char* companion : kCompanions) {
    const fs::path source = WithSuffix(file, companion);
    // Skipped because renaming a missing file would set the error and end the move.
    if (!Exists(source)) continue;
    fs::rename(source, WithSuffix(target, companion), error);
    if (error) return {};
  }
  fs::rename(file, target, error);
  return error ? fs::path() : target;
}

}  // namespace sky
