/*
 * Keeps integer preferences in a map that Open fills once from the browser's storage. Reads and
 * writes then touch only the map, while SetInt notes which keys differ for the next Commit. After
 * the first refused write Commit tries no more, and the map goes on serving.
 */
#include "platform/web/local_storage_store.h"

#include <charconv>

#include "platform/log.h"
#include "platform/web/browser_storage.h"

namespace sky {
namespace {

// The whole text as a decimal 32-bit integer, or nothing.
std::optional<int32_t> ReadInt(const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The number must fill the whole text: "12" gives 12, "12a" stops before the a, and "3000000000"
  // is out of range, so the last two give nothing.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::unique_ptr<LocalStorageStore> LocalStorageStore::Open() {
  std::unique_ptr<LocalStorageStore> store(new LocalStorageStore());
  const std::string prefix = kPrefix;
  for (const std::string& entry : browser_storage::KeysWithPrefix(prefix)) {
    const std::string key = entry.substr(prefix.size());
    const std::optional<std::string> text = browser_storage::Get(entry);
    const std::optional<int32_t> value = text ? ReadInt(*text) : std::nullopt;
    if (value) {
      store->values_[key] = *value;
    } else {
      Log::Write("storage: the entry " + entry + " is not an integer; it is ignored");
    }
  }
  return store;
}

bool LocalStorageStore::HasKey(std::string_view key) const { return values_.contains(key); }

int32_t LocalStorageStore::GetInt(std::string_view key, int32_t fallback) const {
  const auto found = values_.find(key);
  return found == values_.end() ? fallback : found->second;
}

void LocalStorageStore::SetInt(std::string_view key, int32_t value) {
  const auto [at, added] = values_.try_emplace(std::string(key), value);
  // Setting the value a key already has causes no write; a new key is marked as changed whatever
  // its value.
  if (!added && at->second == value) return;
  at->second = value;
  changed_.emplace(key);
}

void LocalStorageStore::Commit() {
  if (changed_.empty()) return;
  for (const std::string& key : changed_) {
    if (!writable_) break;
    // at() finds each changed key, because SetInt puts it in values_ first and nothing removes it.
    if (browser_storage::Set(kPrefix + key, std::to_string(values_.at(key)))) continue;
    writable_ = false;
    Log::Write("storage: the browser does not let the game keep data; progress will not be saved");
  }
  changed_.clear();
}

}  // namespace sky
