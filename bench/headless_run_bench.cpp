// Heap allocations of the skylanes program's own headless loop, as
// `skylanes --headless --autoplay --frames N --record FILE` plays it: the SQLite store and
// the log file in a data folder of their own, the replay recorder with its state checks, the
// house ads, the autoplay and its run tracker. Every allocation of a whole iteration of the
// loop counts, in steady frames (steady_allocations.h):
//   build/release/bench/skylanes_bench --benchmark_filter=HeadlessRunAllocations

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/autoplay.h"
#include "app/autoplay_runs.h"
#include "app/headless_world.h"
#include "headless_game.h"
#include "helpers/temp_dir.h"
#include "platform/sqlite/sqlite_preference_store.h"
#include "steady_allocations.h"

namespace sky {
namespace {

constexpr int64_t kSteadyFrames = 1'000'000;
constexpr int kWarmUpFrames = 300;

// The options of `skylanes --headless --autoplay --seed 1` writing into `dir`.
Options AutoplayOptions(const test::TempDir& dir) {
  Options options;
  options.headless = true;
  options.autoplay = true;
  options.seed = 1;
  options.seed_given = true;
  options.data_dir = dir.path().string();
  options.log_file = (dir.path() / "skylanes.log").string();
  options.record_file = (dir.path() / "session.replay").string();
  return options;
}

// Progress saved in `dir` as a player at `level` with every tutorial page seen would have it.
void SaveProgress(const test::TempDir& dir, int32_t level) {
  const std::unique_ptr<SqlitePreferenceStore> prefs =
      SqlitePreferenceStore::Open(dir.path() / "prefs.db");
  prefs->SetInt("Level", level);
  prefs->SetInt("TutoVars", bench::kAllTutorialsSeen);
}

void BM_HeadlessRunAllocations(benchmark::State& state) {
  const auto level = static_cast<int32_t>(state.range(0));
  bench::SteadyAllocations steady;
  for (auto _ : state) {
    const test::TempDir dir;
    SaveProgress(dir, level);
    const Options options = AutoplayOptions(dir);
    const std::unique_ptr<HeadlessWorld> headless = HeadlessWorld::Open(options, AdSettings{});
    if (!headless) {
      state.SkipWithError("the session did not open");
      return;
    }
    World& world = headless->GetWorld();
    Autoplayer player(headless->Pointer(), &headless->Ads());
    RunTracker runs;
    // The same iteration as the headless runner's autoplay.
    const auto iterate = [&] {
      player.BeforeFrame(world);
      headless->Tick(options.dt);
      runs.AfterFrame(world, player.CoinsSpent());
    };
    for (int i = 0; i < kWarmUpFrames; ++i) iterate();
    steady.NewSession();
    while (steady.Frames() < kSteadyFrames) steady.Count(iterate);
  }
  state.counters["allocations"] = static_cast<double>(steady.Allocations());
  state.counters["frames"] = static_cast<double>(steady.Frames());
  state.counters["scene_loads"] = static_cast<double>(steady.SceneLoads());
}
BENCHMARK(BM_HeadlessRunAllocations)->Arg(0)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
