// Long unattended play over many seeds, by the autoplay and by restless players' scripts, on
// the real store: no failure in the log but those of the reload window (reload_window.h), no
// leak, the sequences and delayed calls in flight stay bounded, the heap at the start of each
// run stays near where it was at the first run of that game, and each game, once gone,
// leaves the heap as the first one did. The short form runs with every test run (CI's
// sanitizer run included); the long form plays a million frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/game_manager.h"
#include "helpers/failure_lines.h"
#include "helpers/headless_game.h"
#include "helpers/heap_in_use.h"
#include "helpers/play_script.h"
#include "helpers/temp_dir.h"
#include "platform/handle.h"
#include "platform/no_server_http_client.h"
#include "platform/sqlite/sqlite_preference_store.h"
#include "robustness/reload_window.h"

namespace sky {
namespace {

// What a game may add to the heap from its first run to a later one: containers that grow
// to the most they held (sequence states, lists of the frame) and stay there.
constexpr size_t kRunStartGrowth = 64 * 1024;
// What a game gone may seem to leave beyond what the first one left: the sanitizer's count
// is exact, glibc's also counts the freed blocks that its thread caches keep.
constexpr size_t kGameResidue = 64 * 1024;

struct SoakFigures {
  int64_t frames = 0;
  int loads = 0;
  int max_sequences = 0;
  int max_delayed_calls = 0;
  int max_sequences_at_run_start = 0;
  size_t max_run_start_growth = 0;  // over the first run start of the same game
  std::vector<size_t> heap_after_game;
};

// Even seeds: the autoplay, which plays far into the levels; odd ones: the restless
// player's script, which taps everything at any time.
std::unique_ptr<test::HeadlessGame> Game(uint64_t seed, int64_t frames, PreferenceStore& prefs,
                                         HttpClient& http) {
  if (seed % 2 == 0) {
    return std::make_unique<test::HeadlessGame>(test::Autoplay{}, seed, prefs, http);
  }
  return std::make_unique<test::HeadlessGame>(test::PlayScript(seed, frames), seed, prefs, http);
}

void Play(uint64_t seed, int64_t frames, SoakFigures& figures) {
  {
    const test::TempDir dir;
    const auto prefs = SqlitePreferenceStore::Open(dir.path() / "prefs.db");
    NoServerHttpClient http;
    const std::unique_ptr<test::HeadlessGame> game = Game(seed, frames, *prefs, http);
    World& world = game->GetWorld();
    Weak<GameManager> manager;
    size_t first_run_start = 0;
    while (game->FrameCount() < frames) {
      game->Frame();
      figures.max_sequences = std::max(figures.max_sequences, world.Sequences().LiveCount());
      figures.max_delayed_calls = std::max(figures.max_delayed_calls, world.PendingDelayedCalls());
      if (manager || !GameManager::Instance()) continue;
      // The first frame of a scene load's manager: the start of a run.
      manager = GameManager::Instance();
      const size_t heap = test::HeapInUse();
      if (first_run_start == 0) first_run_start = heap;
      figures.max_run_start_growth =
          std::max(figures.max_run_start_growth, heap - std::min(heap, first_run_start));
      figures.max_sequences_at_run_start =
          std::max(figures.max_sequences_at_run_start, world.Sequences().LiveCount());
      ++figures.loads;
    }
  }
  figures.frames += frames;
  figures.heap_after_game.push_back(test::HeapInUse());
}

void Soak(uint64_t first_seed, int seeds, int64_t frames_per_seed) {
  test::FailureLog failures(test::IsReloadWindowFailure);
  SoakFigures figures;
  figures.heap_after_game.reserve(static_cast<size_t>(seeds));
  for (uint64_t seed = first_seed; seed < first_seed + static_cast<uint64_t>(seeds); ++seed) {
    Play(seed, frames_per_seed, figures);
  }
  const auto [least, most] =
      std::minmax_element(figures.heap_after_game.begin(), figures.heap_after_game.end());
  std::printf(
      "soak: %lld frames, %d scene loads, %d failures in reload windows; at most %d sequences "
      "and %d delayed calls, %d sequences at a run start; heap at a run start at most %zu "
      "bytes over the game's first, after a game %zu .. %zu bytes\n",
      static_cast<long long>(figures.frames), figures.loads, failures.ExpectedCount(),
      figures.max_sequences, figures.max_delayed_calls, figures.max_sequences_at_run_start,
      figures.max_run_start_growth, *least, *most);
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
  EXPECT_FALSE(test::LeaksFound());
  EXPECT_GE(figures.loads, 2 * seeds) << "runs ended and the scene reloaded";
  EXPECT_LE(figures.max_sequences, 256);
  EXPECT_LE(figures.max_delayed_calls, 8);
  EXPECT_LE(figures.max_sequences_at_run_start, 8);
  EXPECT_LE(figures.max_run_start_growth, kRunStartGrowth) << "the heap grows from run to run";
  EXPECT_LE(*most - *least, kGameResidue) << "games leave memory behind";
}

TEST(Soak, ShortPlayOverManySeedsStaysCleanBoundedAndFlat) { Soak(1, 4, 9'000); }

TEST(SoakLong, AMillionFramesOverTwentySeedsStayCleanBoundedAndFlat) { Soak(100, 20, 50'000); }

}  // namespace
}  // namespace sky
