// One frame tick of the whole game scene, headless, and the heap allocations of steady
// play. The autoplay plays (outside the timed part), each session starting anew at its
// level so that the level stays put:
//   build/release/bench/skylanes_bench --benchmark_filter=GameFrame

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "headless_game.h"
#include "median.h"
#include "steady_allocations.h"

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

// Heap allocations of the world's tick in steady play (steady_allocations.h): a million
// frames at the starting level, over several sessions (seeds), each from its start and
// warm-up on.
constexpr int kSessions = 4;
constexpr int64_t kSessionSteadyFrames = 250'000;

void BM_GameFrameAllocations(benchmark::State& state) {
  const auto level = static_cast<int32_t>(state.range(0));
  bench::SteadyAllocations steady;
  for (auto _ : state) {
    for (uint64_t seed = 1; seed <= kSessions; ++seed) {
      auto game = Session(state, seed, level);
      steady.NewSession();
      const int64_t until = steady.Frames() + kSessionSteadyFrames;
      while (steady.Frames() < until) {
        game->player.BeforeFrame(game->world);
        steady.Count([&] { game->world.Tick(bench::kFrameStep); });
      }
    }
  }
  state.counters["allocations"] = static_cast<double>(steady.Allocations());
  state.counters["frames"] = static_cast<double>(steady.Frames());
  state.counters["scene_loads"] = static_cast<double>(steady.SceneLoads());
}
BENCHMARK(BM_GameFrameAllocations)
    ->Arg(0)
    ->Arg(12)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
