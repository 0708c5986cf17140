// The desktop front end's cost on this machine's GL (Mesa's llvmpipe when there is no GPU),
// at the default 720 x 1280 through SDL's offscreen driver: a full frame (the world's tick
// with its drawing, waited for with glFinish) and the time from nothing to a first frame.
//   SDL_VIDEODRIVER=offscreen build/release/bench/skylanes_bench --benchmark_filter=Desktop
//
// Allocations a frame: "allocations" counts every one of the process, "allocations_outside_gl"
// those not asked for by the GL driver's own code (told apart by the caller's shared object).
// The renderer's own (its batches, the text atlas, the font rasterizer) are none: their
// storage is made at the start for a busy frame. What remains is llvmpipe's, and follows from
// how it draws rather than from what we ask of it:
//  - its vertex stage (gallium's draw module) allocates the shaded vertices of every piece of
//    a draw call, a piece being at most 1024 indices: so the renderer draws plain indexed
//    triangles, a few calls a frame, instead of instancing, which llvmpipe runs (and
//    allocates for) once per instance;
//  - its binner allocates 64 KB blocks for the frame's triangles and per-tile commands past
//    the first block, freed at the end of every frame: on the board, about one block for
//    every 130 triangles drawn;
//  - every buffer upload (glBufferSubData: the frame's vertices and indices) allocates the
//    transfer it maps the buffer with.
// A state llvmpipe meets for the first time in play compiles a shader variant with LLVM; the
// few allocations of that made through libc or libstdc++ count as outside GL.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "app/button_shortcuts.h"
#include "headless_game.h"
#include "helpers/board_scene.h"
#include "median.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/sdl_gl/gl_renderer.h"
#include "platform/sdl_gl/sdl_window.h"
#include "platform/world.h"
#include "scene/scenes.h"
#include "steady_allocations.h"

namespace sky {
namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<SdlWindow> OpenOffscreen(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  std::string error;
  auto window = SdlWindow::Open({}, error);
  if (!window) state.SkipWithError(("no GL context: " + error).c_str());
  return window;
}

// `build` fills the world; each iteration is one full frame.
template <class Build>
void RunFrames(benchmark::State& state, Build build) {
  const std::unique_ptr<SdlWindow> window = OpenOffscreen(state);
  if (!window) return;
  GlRenderer renderer;
  SeededRandom random(1);
  MemoryPreferenceStore prefs;
  World world(Services{&random, &prefs});
  world.AddSystem(Stage::kRender, &renderer);
  build(world);
  for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60.0);  // text atlas and buffers warm
  glFinish();
  std::vector<double> ms;
  ms.reserve(1 << 16);
  bench::FindGlObjects();
  const int64_t allocations = bench::AllocationCount();
  const int64_t gl_allocations = bench::GlAllocationCount();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    world.Tick(1.0 / 60.0);
    glFinish();
    if (ms.size() < ms.capacity()) {
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  const auto frames = static_cast<double>(state.iterations());
  const int64_t made = bench::AllocationCount() - allocations;
  state.counters["allocations"] = static_cast<double>(made) / frames;
  state.counters["allocations_outside_gl"] =
      static_cast<double>(made - (bench::GlAllocationCount() - gl_allocations)) / frames;
  state.counters["median_ms"] = bench::Median(ms);
  state.counters["draw_calls"] = renderer.DrawCalls();
  world.RemoveSystem(Stage::kRender, &renderer);
}

void BM_DesktopFrameBoard(benchmark::State& state) {
  RunFrames(state, [](World& world) { test::BuildBoardScene(world); });
}
BENCHMARK(BM_DesktopFrameBoard)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The game itself, a run under way: the start button clicked a second before timing. A fixed
// count of frames, which ends before the run, unplayed, is over and the scene reloads.
void BM_DesktopFrameGameRun(benchmark::State& state) {
  RunFrames(state, [](World& world) {
    RegisterScenes(world);
    world.LoadSceneNow(0);
    world.Tick(1.0 / 60.0);
    ClickShownButton(world, "StartGame");
  });
}
BENCHMARK(BM_DesktopFrameGameRun)->Unit(benchmark::kMillisecond)->Iterations(2000);

// Allocations of the desktop frame (the tick with its drawing, and the buffer swap) in steady
// play (steady_allocations.h), the autoplay playing: three minutes at the starting level, from
// the start and warm-up on. What is outside GL here is the headless frame's own
// (game_frame_bench.cpp) plus the shader variants above; none of it is the renderer's.
constexpr int64_t kThreeMinutes = 3 * 60 * 60;
constexpr int kWarmUpFrames = 300;

void BM_DesktopFrameAllocations(benchmark::State& state) {
  const std::unique_ptr<SdlWindow> window = OpenOffscreen(state);
  if (!window) return;
  GlRenderer renderer;
  bench::HeadlessGame game(1, static_cast<int32_t>(state.range(0)));
  game.world.AddSystem(Stage::kRender, &renderer);
  bench::FindGlObjects();
  bench::SteadyAllocations steady;
  for (auto _ : state) {
    for (int i = 0; i < kWarmUpFrames; ++i) game.Frame();
    steady.NewSession();
    while (steady.Frames() < kThreeMinutes) {
      game.player.BeforeFrame(game.world);
      steady.Count([&] {
        game.world.Tick(bench::kFrameStep);
        window->Swap();
      });
    }
  }
  game.world.RemoveSystem(Stage::kRender, &renderer);
  const auto frames = static_cast<double>(std::max<int64_t>(steady.Frames(), 1));
  const int64_t outside_gl = steady.Allocations() - steady.GlAllocations();
  state.counters["allocations_per_frame"] = static_cast<double>(steady.Allocations()) / frames;
  state.counters["allocations_outside_gl"] = static_cast<double>(outside_gl);
  state.counters["frames"] = static_cast<double>(steady.Frames());
  state.counters["scene_loads"] = static_cast<double>(steady.SceneLoads());
}
BENCHMARK(BM_DesktopFrameAllocations)
    ->Arg(0)
    ->Arg(12)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Everything a desktop run has up to its first frame.
struct Session {
  explicit Session(std::unique_ptr<SdlWindow> opened) : window(std::move(opened)) {
    world.AddSystem(Stage::kRender, &renderer);
    RegisterScenes(world);
    world.LoadSceneNow(0);
  }
  ~Session() { world.RemoveSystem(Stage::kRender, &renderer); }

  std::unique_ptr<SdlWindow> window;
  GlRenderer renderer;
  SeededRandom random{1};
  MemoryPreferenceStore prefs;
  World world{Services{&random, &prefs}};
};

// From SDL's video start to the first frame on screen: window, context, shaders, font, the
// scene, one tick. Mesa keeps compiled shaders on disk, so runs after the first are warm.
void BM_DesktopFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<SdlWindow> window = OpenOffscreen(state);
    if (!window) return;
    auto session = std::make_unique<Session>(std::move(window));
    session->world.Tick(1.0 / 60.0);
    session->window->Swap();
    glFinish();
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DesktopFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace sky
