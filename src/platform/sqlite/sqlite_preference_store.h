#pragma once
// The preference store of real runs: the player's values in "<data dir>/prefs.db".
// Everything is read into memory at open; writes change memory at once and reach the file
// together at Commit(), one transaction per frame.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/preference_store.h"
#include "platform/sqlite/prefs_database.h"

namespace sky {

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Never fails: a file that cannot be read is moved aside and a fresh one started; a file
  // that can be read but not written is played from and left as it is; when not even a
  // fresh file can be created the store keeps its values in memory only. Each says so in
  // the log. Creates the folder of `file` (owner only) when it is missing, and the file
  // (owner only: it is the player's).
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file);

  // Commits what is still pending.
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
  void SetInt(std::string_view key, int32_t value) override;
  // Writes every key set since the last successful commit in one transaction; does nothing
  // when there is none. A failure is logged and the keys stay pending for the next commit.
  void Commit() override;
  std::map<std::string, int32_t> All() const override;
  void ForEach(const Visitor& visit) const override;
  // Why nothing will be saved this run; empty when the file takes every commit.
  const std::string& NotSavedReason() const { return not_saved_reason_; }

 private:
  // Without a database in `opened`, the values live in memory only.
  static std::unique_ptr<SqlitePreferenceStore> Create(const std::filesystem::path& file,
                                                       PrefsDatabase::Opened opened,
                                                       std::string not_saved);
  SqlitePreferenceStore(std::filesystem::path file, PrefsDatabase::Opened opened,
                        std::string not_saved);
  // Sets the key's row, taking a spare one for a key stored for the first time.
  const PrefsDatabase::Row& Assign(std::string_view key, int32_t value);

  std::filesystem::path file_;
  std::unique_ptr<PrefsDatabase> database_;  // absent when the values live in memory only
  PrefsDatabase::Rows values_;
  std::vector<PrefsDatabase::Rows::node_type> spare_rows_;
  std::vector<const PrefsDatabase::Row*> pending_;  // rows set since the last successful commit
  bool failing_ = false;  // the last commit failed and that has been logged
  std::string not_saved_reason_;
};

}  // namespace sky
