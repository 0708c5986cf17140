/*
 * Makes room for one more replay and picks its path: it lists the files in the folder that carry
 * the replay prefix and extension, removes the first ones in name order, and tries numbers until a
 * name is free. The file itself is not created here.
 */
#include "app/kept_replays.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/private_files.h"

namespace sky {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kPrefix = "replay-";
constexpr std::string_view kExtension = ".skyreplay";

bool IsKeptReplay(const fs::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  return entry.is_regular_file() && name.starts_with(kPrefix) && name.ends_with(kExtension);
}

// The names sort by time: a UTC stamp, then a number for sessions in the same second.
std::string Stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace

fs::path NextKeptReplay(const fs::path& data_dir, int64_t keep, std::string& error) {
  const fs::path folder = data_dir / "replays";
  std::error_code code;
  CreatePrivateFolder(folder, code);
  if (code) {
    error = code.message();
    return {};
  }
  std::vector<fs::path> kept;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, code)) {
    if (IsKeptReplay(entry)) kept.push_back(entry.path());
  }
  std::sort(kept.begin(), kept.end());
  // `keep` must be at least 1, as the difference becomes unsigned. With keep 3 and five replays,
  // stay is 2 and three are removed.
  const auto stay = static_cast<size_t>(keep - 1);
  // Written as a sum because kept.size() - stay would wrap around when fewer files exist.
  for (size_t i = 0; i + stay < kept.size(); ++i) fs::remove(kept[i], code);
  const std::string stamp = Stamp();
  for (int n = 0;; ++n) {
    const fs::path file =
        folder / (std::string(kPrefix) + stamp + "-" + std::to_string(n) + std::string(kExtension));
    if (!fs::exists(file, code)) return file;
  }
}

}  // namespace sky
