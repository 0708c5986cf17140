// Loading the game scene into an empty world (a launch) and reloading it over a running one
// (the reset after a game over): the whole build of nodes and components and their waking.
//   build/release/bench/skylanes_bench --benchmark_filter=SceneLoad

#include <benchmark/benchmark.h>

#include <memory>

#include "headless_game.h"
#include "scene/scenes.h"

namespace sky {
namespace {

// The scene's content (look, animations, synthesized sounds) is made once per process,
// as a launch does before its first load; each iteration then times one load. Five
// repetitions: the median is the figure.
void BM_SceneLoad(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto random = std::make_unique<SeededRandom>(1);
    auto prefs = std::make_unique<MemoryPreferenceStore>();
    auto world = std::make_unique<World>(Services{.random = random.get(), .prefs = prefs.get()});
    RegisterScenes(*world);
    state.ResumeTiming();
    world->LoadSceneNow(0);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// As the reset does it: the game manager's node destroyed, the scene asked for, and the
// frame that tears the old scene down and builds the new one.
void BM_SceneReload(benchmark::State& state) {
  bench::HeadlessGame game(1);
  for (int i = 0; i < 600; ++i) game.Frame();
  for (auto _ : state) {
    GameManager::Instance()->GetNode().Destroy();
    game.world.LoadScene(0);
    game.world.Tick(bench::kFrameStep);
  }
}
BENCHMARK(BM_SceneReload)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace sky
