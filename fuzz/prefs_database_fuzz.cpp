// A preference database made of any bytes: opening never crashes, and the store that comes
// back (the file's values, or a fresh store after moving the file aside) keeps a write.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/sqlite/sqlite_preference_store.h"

namespace {
std::filesystem::path FuzzFolder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("skylanes-fuzz-" + std::to_string(getpid()));
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = FuzzFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "prefs.db";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    auto store = sky::SqlitePreferenceStore::Open(file);
    store->SetInt("Level", 7);
    store->Commit();
    if (store->GetInt("Level") != 7) std::abort();
  }
  std::filesystem::remove_all(folder);
  return 0;
}
