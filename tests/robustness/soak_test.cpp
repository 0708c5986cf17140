// Long unattended play, a restless player's script for each of many seeds, on the real
// store: no failure in the log but those of the reload window (reload_window.h), no leak,
// the sequences and delayed calls in flight stay bounded, and the heap and the sequences at
// the start of each run stay where they were at the first. The short form runs with every
// test run (CI's sanitizer run included); the long form plays a million frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/game_manager.h"
#include "helpers/failure_lines.h"
#include "helpers/heap_in_use.h"
#include "helpers/play_script.h"
#include "helpers/scripted_game.h"
#include "helpers/temp_dir.h"
#include "platform/handle.h"
#include "platform/no_server_http_client.h"
#include "platform/sqlite/sqlite_preference_store.h"
#include "robustness/reload_window.h"

namespace sky {
namespace {

struct SoakFigures {
  int64_t frames = 0;
  int max_sequences = 0;
  int max_delayed_calls = 0;
  // At the first frame of each scene load's game manager:
  std::vector<size_t> heap_at_run_start;
  std::vector<int> sequences_at_run_start;
};

void Play(uint64_t seed, int64_t frames, SoakFigures& figures) {
  const test::TempDir dir;
  const auto prefs = SqlitePreferenceStore::Open(dir.path() / "prefs.db");
  NoServerHttpClient http;
  test::ScriptedGame game(test::PlayScript(seed, frames), seed, *prefs, http);
  World& world = game.GetWorld();
  Weak<GameManager> manager;
  while (game.FrameCount() < frames) {
    game.Frame();
    figures.max_sequences = std::max(figures.max_sequences, world.Sequences().LiveCount());
    figures.max_delayed_calls = std::max(figures.max_delayed_calls, world.PendingDelayedCalls());
    if (!manager && GameManager::Instance()) {
      manager = GameManager::Instance();
      figures.heap_at_run_start.push_back(test::HeapInUse());
      figures.sequences_at_run_start.push_back(world.Sequences().LiveCount());
    }
  }
  figures.frames += frames;
}

void Soak(uint64_t first_seed, int seeds, int64_t frames_per_seed) {
  test::FailureLog failures(test::IsReloadWindowFailure);
  SoakFigures figures;
  for (uint64_t seed = first_seed; seed < first_seed + static_cast<uint64_t>(seeds); ++seed) {
    Play(seed, frames_per_seed, figures);
  }
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
  EXPECT_FALSE(test::LeaksFound());
  const std::vector<size_t>& heap = figures.heap_at_run_start;
  ASSERT_GE(heap.size(), 3u) << "the runs ended and the scene reloaded";
  // The first load makes the scene's shared content; every later run starts from the same.
  const size_t warm = heap[1];
  const size_t most = *std::max_element(heap.begin() + 1, heap.end());
  const std::vector<int>& started = figures.sequences_at_run_start;
  std::printf(
      "soak: %lld frames, %zu runs, %d failures in reload windows, at most %d sequences "
      "and %d delayed calls, at run start %d .. %d sequences and %zu .. %zu bytes of heap\n",
      static_cast<long long>(figures.frames), heap.size(), failures.ExpectedCount(),
      figures.max_sequences, figures.max_delayed_calls,
      *std::min_element(started.begin(), started.end()),
      *std::max_element(started.begin(), started.end()), warm, most);
  EXPECT_LE(figures.max_sequences, 256);
  EXPECT_LE(figures.max_delayed_calls, 8);
  EXPECT_LE(*std::max_element(started.begin(), started.end()), 8);
  EXPECT_LE(most, warm + 64 * 1024) << "the heap grows from run to run";
}

TEST(Soak, ShortPlayOverManySeedsStaysCleanBoundedAndFlat) {
  Soak(1, 4, 9'000);
}

TEST(SoakLong, AMillionFramesOverTwentySeedsStayCleanBoundedAndFlat) {
  Soak(100, 20, 50'000);
}

}  // namespace
}  // namespace sky
