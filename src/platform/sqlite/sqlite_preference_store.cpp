#include "platform/sqlite/sqlite_preference_store.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <system_error>
#include <utility>

#include "platform/log.h"
#include "platform/private_files.h"
#include "platform/sqlite/move_aside.h"
#include "platform/sqlite/recycling_sqlite_memory.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// Entries made at open for keys stored for the first time later in play, so that even that
// takes no heap memory: more than the game has keys, each with room for a longer name than
// any of them (the longest, "BulletPowerLevel", has 16 characters).
constexpr std::size_t kSpareRows = 32;
constexpr std::size_t kSpareKeyRoom = 32;

std::vector<PrefsDatabase::Rows::node_type> SpareRows() {
  PrefsDatabase::Rows made;
  for (std::size_t i = 0; i < kSpareRows; ++i) {
    std::string key = std::to_string(i);
    key.reserve(kSpareKeyRoom);
    made.emplace(std::move(key), 0);
  }
  std::vector<PrefsDatabase::Rows::node_type> spare;
  spare.reserve(kSpareRows);
  while (!made.empty()) spare.push_back(made.extract(made.begin()));
  return spare;
}

// Moves an unreadable file out of the way so that a fresh one can take its place, and says
// so in the log. Returns, after logging it, why nothing will be saved when the file has to
// stay; empty when it moved.
std::string SetAside(const fs::path& file, const std::string& reason) {
  const std::string head = "could not read " + file.string() + " (" + reason;
  std::error_code error;
  const fs::path moved = MoveAside(file, std::chrono::system_clock::now(), error);
  if (error) {
    const std::string not_saved = head + ") nor move it aside (" + error.message() + ")";
    Log::WriteFailure("Preferences: " + not_saved + "; progress will not be saved.");
    return not_saved;
  }
  Log::WriteFailure("Preferences: " + head + "); moved it to " + moved.string() +
                    " and started fresh.");
  return {};
}

bool Unreadable(const PrefsDatabase::Opened& opened) {
  return !opened.database && opened.read_only.empty();
}

// Says in the log why nothing will be saved, if so, and returns the reason.
std::string NotSaved(const fs::path& file, const PrefsDatabase::Opened& opened) {
  if (opened.database) return {};
  if (!opened.read_only.empty()) {
    // Not a failure: the player's progress is there to play from, as it stands.
    std::string reason = "cannot write " + file.string() + " (" + opened.read_only + ")";
    Log::Write("Preferences: progress will not be saved: " + reason);
    return reason;
  }
  std::string reason = "could not create " + file.string() + " (" + opened.error + ")";
  Log::WriteFailure("Preferences: " + reason + "; progress will not be saved.");
  return reason;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const fs::path& file) {
  std::error_code ignored;  // a folder that cannot be made shows as a file that cannot be created
  CreatePrivateFolder(file.parent_path(), ignored);
  CreatePrivateFile(file);
  UseRecyclingSqliteMemory();
  PrefsDatabase::Opened opened = PrefsDatabase::Open(file);
  if (Unreadable(opened) && fs::exists(fs::symlink_status(file, ignored))) {
    if (std::string stays = SetAside(file, opened.error); !stays.empty()) {
      return Create(file, {}, std::move(stays));
    }
    CreatePrivateFile(file);
    opened = PrefsDatabase::Open(file);
  }
  std::string not_saved = NotSaved(file, opened);
  return Create(file, std::move(opened), std::move(not_saved));
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Create(const fs::path& file,
                                                                     PrefsDatabase::Opened opened,
                                                                     std::string not_saved) {
  return std::unique_ptr<SqlitePreferenceStore>(
      new SqlitePreferenceStore(file, std::move(opened), std::move(not_saved)));
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, PrefsDatabase::Opened opened,
                                             std::string not_saved)
    : file_(std::move(file)),
      database_(std::move(opened.database)),
      values_(std::move(opened.rows)),
      spare_rows_(SpareRows()),
      not_saved_reason_(std::move(not_saved)) {
  pending_.reserve(kSpareRows);
}

const PrefsDatabase::Row& SqlitePreferenceStore::Assign(std::string_view key, int32_t value) {
  if (auto it = values_.find(key); it != values_.end()) {
    it->second = value;
    return *it;
  }
  if (spare_rows_.empty() || key.size() > kSpareKeyRoom) {
    return *values_.emplace(std::string(key), value).first;
  }
  PrefsDatabase::Rows::node_type row = std::move(spare_rows_.back());
  spare_rows_.pop_back();
  row.key().assign(key);
  row.mapped() = value;
  return *values_.insert(std::move(row)).position;
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Commit(); }

bool SqlitePreferenceStore::HasKey(std::string_view key) const { return values_.contains(key); }

int32_t SqlitePreferenceStore::GetInt(std::string_view key, int32_t fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SqlitePreferenceStore::SetInt(std::string_view key, int32_t value) {
  const PrefsDatabase::Row& row = Assign(key, value);
  // The rows of the map stay where they are, so pointing at them takes nothing per change.
  if (database_ && std::find(pending_.begin(), pending_.end(), &row) == pending_.end()) {
    pending_.push_back(&row);
  }
}

void SqlitePreferenceStore::Commit() {
  if (pending_.empty()) return;
  const std::string error = database_->Write(pending_);
  if (error.empty()) {
    pending_.clear();
    if (failing_) Log::Write("Preferences: saved to " + file_.string() + " again.");
    failing_ = false;
  } else if (!failing_) {
    // Once per run of failures: a full disk fails every frame.
    Log::WriteFailure("Preferences: could not save to " + file_.string() + " (" + error +
                      "); will keep trying.");
    failing_ = true;
  }
}

std::map<std::string, int32_t> SqlitePreferenceStore::All() const {
  return {values_.begin(), values_.end()};
}

void SqlitePreferenceStore::ForEach(const Visitor& visit) const {
  for (const auto& [key, value] : values_) visit(key, value);
}

}  // namespace sky
