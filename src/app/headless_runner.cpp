#include "app/headless_runner.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

#include "app/data_dir.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/sqlite/sqlite_preference_store.h"
#include "platform/world.h"
#include "scene/scenes.h"

namespace sky {
namespace {

volatile std::sig_atomic_t g_stop = 0;
void RequestStop(int) { g_stop = 1; }

uint64_t ClockSeed() {
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void RunFrames(World& world, const Options& options) {
  if (options.frames) {
    for (int64_t i = 0; i < *options.frames && !g_stop; ++i) world.Tick(options.dt);
    return;
  }
  const auto step = std::chrono::duration<double>(options.dt);
  auto next = std::chrono::steady_clock::now();
  while (!g_stop) {
    world.Tick(options.dt);
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
    std::this_thread::sleep_until(next);
  }
}

}  // namespace

int RunHeadless(const Options& options) {
  const std::filesystem::path data_dir = ResolveDataDir(options.data_dir);
  if (data_dir.empty()) {
    std::cerr << "skylanes: cannot use the data folder '" << options.data_dir << "'\n";
    return 1;
  }
  FileLogSink file_log(options.log_file.empty() ? (data_dir / "skylanes.log").string()
                                                : options.log_file);
  StderrLogSink stderr_log;
  Log::AddSink(&file_log);
  if (options.verbose) Log::AddSink(&stderr_log);

  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  SeededRandom random(options.seed_given ? options.seed : ClockSeed());
  std::unique_ptr<PreferenceStore> prefs = SqlitePreferenceStore::Open(data_dir / "prefs.db");
  {
    World world(Services{&random, prefs.get()});
    RegisterScenes(world);
    world.LoadSceneNow(0);
    RunFrames(world, options);
  }
  prefs->Commit();
  Log::RemoveSink(&stderr_log);
  Log::RemoveSink(&file_log);
  return 0;
}

}  // namespace sky
