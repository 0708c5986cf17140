#pragma once
// The runs of an autoplay session and their summary. A run lasts from the moment the main
// menu gives way to play until the reset that follows its game over.

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace sky {

class World;

struct RunRecord {
  int32_t level = 0;   // the saved level after the run
  int64_t coins = 0;   // coins the run earned, upgrades bought during it included
  double seconds = 0;  // its length in game time (scaled seconds)
};

class RunTracker {
 public:
  // After each frame; `coins_spent` is what the player has paid for upgrades so far.
  void AfterFrame(World& world, int64_t coins_spent);
  const std::vector<RunRecord>& Runs() const { return runs_; }
  // The run in play as far as it has come, from the game's live numbers; none between runs.
  std::optional<RunRecord> Current(World& world, int64_t coins_spent) const;

 private:
  bool menu_ = false;  // the main menu showed after the last frame
  bool playing_ = false;
  bool over_ = false;  // the game-over panel of this run has shown
  double start_time_ = 0;
  int64_t start_coins_ = 0;
  std::vector<RunRecord> runs_;
};

// Levels reached, coins earned and run lengths over the ended runs, min / median / max
// each; then the run that was still going, if any.
void PrintRunSummary(std::ostream& out, const std::vector<RunRecord>& runs,
                     const std::optional<RunRecord>& unfinished);

}  // namespace sky
