// Headless simulation with the autoplay: frames per second on one core, and the peak
// resident memory of a ten-minute run of the real program.
//   build/release/bench/skylanes_bench --benchmark_filter=Simulation

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "headless_game.h"
#include "helpers/temp_dir.h"
#include "median.h"

namespace sky {
namespace {

constexpr int kTenMinutes = 10 * 60 * 60;

// The CPU time this thread has used: what one core gives, however busy the machine is.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Ten minutes of play from a first launch, as fast as it goes: menus, level-ups, ads,
// game overs and reloads included, the autoplay's looking and deciding too. Frames per
// second of the thread's CPU time, the median and the lowest over the sessions, one seed
// each.
void BM_SimulationFramesPerSecond(benchmark::State& state) {
  uint64_t seed = 1;
  std::vector<double> rates;
  for (auto _ : state) {
    state.PauseTiming();
    bench::HeadlessGame game(seed++);
    state.ResumeTiming();
    const double start = ThreadSeconds();
    for (int i = 0; i < kTenMinutes; ++i) game.Frame();
    rates.push_back(kTenMinutes / (ThreadSeconds() - start));
  }
  state.counters["frames_per_second"] = bench::Median(rates);
  state.counters["min_frames_per_second"] = *std::min_element(rates.begin(), rates.end());
}
BENCHMARK(BM_SimulationFramesPerSecond)->Iterations(10)->Unit(benchmark::kMillisecond);

// The skylanes program itself, headless with the autoplay for ten minutes of frames, with
// its SQLite store and log file: the peak resident set size the kernel reports for it, the
// median of three runs. It runs under a small process of its own (skylanes_peak_rss), so that
// this benchmark process's own size does not count.
void BM_SimulationPeakMemory(benchmark::State& state) {
  std::vector<double> megabytes;
  for (auto _ : state) {
    const test::TempDir dir;
    const std::string command =
        std::string(SKYLANES_PEAK_RSS) + " " SKYLANES_BINARY " --headless --autoplay --frames " +
        std::to_string(kTenMinutes) + " --seed 1 --data-dir " + dir.path().string();
    FILE* probe = popen(command.c_str(), "r");
    long kib = 0;
    const bool read = probe && std::fscanf(probe, "%ld", &kib) == 1;
    if (!probe || pclose(probe) != 0 || !read) {
      state.SkipWithError("the run failed");
      return;
    }
    megabytes.push_back(static_cast<double>(kib) / 1024.0);
  }
  state.counters["peak_rss_MB"] = bench::Median(megabytes);
  state.counters["min_peak_rss_MB"] = *std::min_element(megabytes.begin(), megabytes.end());
}
BENCHMARK(BM_SimulationPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
