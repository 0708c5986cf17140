#pragma once
// The preference store on the browser's local storage: one entry per key ("skylanes.prefs."
// and the key), the value as decimal text. Writes are visible at once and reach the storage
// at Commit(), the end of every frame, only for the keys that changed in it. An entry that
// does not read as a 32-bit integer is ignored with one log line. A storage that cannot be
// written (private browsing, quota, storage switched off) is told once in the log and the
// game plays on from memory.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/preference_store.h"

namespace sky {

class LocalStorageStore final : public PreferenceStore {
 public:
  static constexpr const char* kPrefix = "skylanes.prefs.";

  // Reads every entry of the game that is there.
  static std::unique_ptr<LocalStorageStore> Open();

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void Commit() override;
  std::map<std::string, int32_t> All() const override { return {values_.begin(), values_.end()}; }

 private:
  LocalStorageStore() = default;

  std::map<std::string, int32_t, std::less<>> values_;
  std::set<std::string, std::less<>> changed_;
  bool writable_ = true;
};

}  // namespace sky
