#pragma once
// Persistent 32-bit integers under text keys. Writes are visible at once; a backend may
// hold them until Commit(), which the engine calls at the end of every frame and at exit,
// so that what reaches the disk is always the state of one whole frame.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  // The stored value, or `fallback` when the key is absent.
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  // Makes every write since the last commit durable, together.
  virtual void Commit() {}
  // Every key with its value, in key order (for state dumps and tests).
  virtual std::map<std::string, int32_t> All() const = 0;
  // Calls `visit` with every key and its value, in key order. A backend that can walk its
  // values in place does so without copying them, for the replay's state checks.
  using Visitor = std::function<void(std::string_view key, int32_t value)>;
  virtual void ForEach(const Visitor& visit) const {
    for (const auto& [key, value] : All()) visit(key, value);
  }
};

// Keeps everything in memory; for unit tests and runs that must leave nothing behind.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  bool HasKey(std::string_view key) const override { return values_.contains(std::string(key)); }
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? fallback : it->second;
  }
  void SetInt(std::string_view key, int32_t value) override { values_[std::string(key)] = value; }
  std::map<std::string, int32_t> All() const override { return values_; }
  void ForEach(const Visitor& visit) const override {
    for (const auto& [key, value] : values_) visit(key, value);
  }

 private:
  std::map<std::string, int32_t> values_;
};

}  // namespace sky
