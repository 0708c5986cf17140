// What recording a replay adds to a headless frame: the door's copy of the frame's input,
// its encoding, the writes of the gathered bytes and the state check every
// kStateCheckFrames frames, over the inputs of a real autoplay session. The target is under
// 1% of a headless frame (BM_GameFrame):
//   build/release/bench/skylanes_bench --benchmark_filter=Replay

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/input_door.h"
#include "app/replay_recorder.h"
#include "headless_game.h"

namespace sky {
namespace {

constexpr int kSessionFrames = 36000;  // ten minutes

struct FrameInput {
  double dt;
  PointerState pointer;
};

std::vector<FrameInput> PlayedSession() {
  bench::HeadlessGame game(1);
  std::vector<FrameInput> inputs;
  for (int i = 0; i < kSessionFrames; ++i) {
    game.Frame();
    inputs.push_back({bench::kFrameStep, game.world.GetPointer()});
  }
  return inputs;
}

void BM_ReplayRecordFrame(benchmark::State& state) {
  static const std::vector<FrameInput> inputs = PlayedSession();
  bench::HeadlessGame game(2);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "skylanes_replay_bench.rpl";
  std::string error;
  std::unique_ptr<ReplayRecorder> recorder = ReplayRecorder::Create(file, error);
  if (!recorder) {
    state.SkipWithError(error.c_str());
    return;
  }
  recorder->WriteHeader({});
  recorder->BeginFrames(false);
  size_t next = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const FrameInput& input = inputs[next];
    next = (next + 1) % inputs.size();
    ReplayFrame& frame = recorder->Pending();
    frame.real_dt = input.dt;
    frame.pointer = input.pointer;
    frame.screen = Screen{};
    recorder->SetCapturing(false);
    recorder->SetCapturing(true);
    if (++frames % kStateCheckFrames == 0) {
      frame.events.emplace_back(StateCheck{StateFingerprint(game.world)});
    }
    recorder->EndFrame();
  }
  state.counters["bytes/minute"] =
      benchmark::Counter(static_cast<double>(std::filesystem::file_size(file)) * 3600.0 /
                         static_cast<double>(std::max<int64_t>(frames, 1)));
  recorder.reset();
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReplayRecordFrame);

}  // namespace
}  // namespace sky
