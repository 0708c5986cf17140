#pragma once
// The log lines by which the engine and the game report that something failed: a component
// call or a sequence that threw, a sequence that could not start, an animation, sound,
// button or delayed call without its target, a scene that does not exist, a store that
// cannot read or save, an ad network that would not start. The record service's own notes
// about a failed post ("API HttpError", "API network error: ...") are not among them: a
// server that is down is part of normal play.
//
// FailureLog counts such lines while it lives and keeps the first few, without holding the
// rest of the log, so that it can watch a million frames. A test may name the failures it
// expects; those are counted apart.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace sky::test {

inline bool IsFailureLine(std::string_view line) {
  const auto has = [line](std::string_view part) { return line.find(part) != line.npos; };
  const auto starts = [line](std::string_view part) { return line.starts_with(part); };
  return has("' failed: ") || has(" failed on '") || starts("Sequence not started: ") ||
         starts("Animator on '") || (starts("Animation event '") && has("' has no receiver")) ||
         (starts("AudioSource on '") && has("cannot play")) ||
         (starts("Button '") && (has("' has no target for '") || has(" has no operation '"))) ||
         starts("Invoke: ") || starts("LoadScene: ") || starts("Preferences: could not") ||
         starts("\tex: ");
}

class FailureLog final : public LogSink {
 public:
  static constexpr size_t kKept = 20;

  using Filter = std::function<bool(std::string_view line)>;

  explicit FailureLog(Filter expected = nullptr) : expected_(std::move(expected)) {
    Log::AddSink(this);
  }
  ~FailureLog() override { Log::RemoveSink(this); }
  FailureLog(const FailureLog&) = delete;
  FailureLog& operator=(const FailureLog&) = delete;

  void Write(std::string_view line) override {
    if (!IsFailureLine(line)) return;
    if (expected_ && expected_(line)) {
      ++expected_count_;
      return;
    }
    if (failures_.size() < kKept) failures_.emplace_back(line);
    ++count_;
  }

  // Unexpected failure lines written so far, and expected ones.
  int Count() const { return count_; }
  int ExpectedCount() const { return expected_count_; }
  // The first kKept of them, one a line, for a test's failure message.
  std::string Report() const {
    std::string text;
    for (const std::string& line : failures_) text += line + "\n";
    return text;
  }

 private:
  Filter expected_;
  std::vector<std::string> failures_;
  int count_ = 0;
  int expected_count_ = 0;
};

}  // namespace sky::test
