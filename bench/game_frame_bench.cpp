// One frame tick of the whole game scene, headless, and the heap allocations of steady
// play. The autoplay plays (outside the timed part), each session starting anew at its
// level so that the level stays put:
//   build/release/bench/skylanes_bench --benchmark_filter=GameFrame

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "headless_game.h"
#include "median.h"

namespace sky {
namespace {

using Clock = std::chrono::steady_clock;

// Half a minute of play per session, after the start and the warm-up.
constexpr int kSessionFrames = 1800;
constexpr int kWarmUpFrames = 300;
constexpr int kBothGunsWithin = 600;

// A new game at `level`, started and warmed up: both guns in play from level 10.
std::unique_ptr<bench::HeadlessGame> Session(benchmark::State& state, uint64_t seed,
                                             int32_t level) {
  auto game = std::make_unique<bench::HeadlessGame>(seed, level);
  if (level >= 10 && !game->PlayUntilBothGuns(kBothGunsWithin)) {
    state.SkipWithError("the second gun never came into play");
  }
  for (int i = 0; i < kWarmUpFrames; ++i) game->Frame();
  return game;
}

// Each iteration times one world tick; the reported time is the mean, the counters the
// median and the 99th percentile in microseconds.
void BM_GameFrame(benchmark::State& state) {
  const auto level = static_cast<int32_t>(state.range(0));
  uint64_t seed = 1;
  std::unique_ptr<bench::HeadlessGame> game;
  int frames = kSessionFrames;
  std::vector<double> us;
  us.reserve(1 << 20);
  for (auto _ : state) {
    if (frames == kSessionFrames) {
      game = Session(state, seed++, level);
      frames = 0;
    }
    ++frames;
    game->player.BeforeFrame(game->world);
    const Clock::time_point start = Clock::now();
    game->world.Tick(bench::kFrameStep);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (us.size() < us.capacity()) us.push_back(seconds * 1e6);
  }
  std::vector<double> sorted = us;
  state.counters["median_us"] = bench::Median(sorted);
  state.counters["p99_us"] = sorted.empty() ? 0.0 : sorted[sorted.size() * 99 / 100];
}
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(12)->UseManualTime()->MinTime(2.0);

// Heap allocations of the world's tick in ten minutes of steady play at the level: from one
// start and warm-up on, not counting a scene's first frames (a load after a run's reset
// builds a new scene, whose buffers then grow to their working size).
constexpr int kTenMinutes = 10 * 60 * 60;
constexpr int kNewSceneFrames = 600;

void BM_GameFrameAllocations(benchmark::State& state) {
  const auto level = static_cast<int32_t>(state.range(0));
  int64_t counted_frames = 0;
  int64_t allocations = 0;
  for (auto _ : state) {
    auto game = Session(state, 1, level);
    // A new scene's manager may take the old one's address: a checked reference tells.
    Weak<GameManager> scene = GameManager::Instance();
    int scene_frames = kWarmUpFrames;
    for (int i = 0; i < kTenMinutes; ++i) {
      game->player.BeforeFrame(game->world);
      const int64_t at = bench::AllocationCount();
      game->world.Tick(bench::kFrameStep);
      if (!scene || scene.Get() != GameManager::Instance()) {
        scene = GameManager::Instance();
        scene_frames = 0;
      }
      if (++scene_frames <= kNewSceneFrames) continue;
      allocations += bench::AllocationCount() - at;
      ++counted_frames;
    }
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(counted_frames, 1));
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["frames"] = static_cast<double>(counted_frames);
}
BENCHMARK(BM_GameFrameAllocations)->Arg(0)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
