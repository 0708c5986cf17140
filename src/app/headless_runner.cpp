#include "app/headless_runner.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/data_dir.h"
#include "app/input_script.h"
#include "app/script_player.h"
#include "app/state_dump.h"
#include "platform/ads/ad_network.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/scripted_pointer.h"
#include "platform/sqlite/sqlite_preference_store.h"
#include "platform/world.h"
#include "scene/button_operations.h"
#include "scene/scenes.h"

namespace sky {
namespace {

// Real seconds after which a headless run closes an ad that its script does not close.
constexpr double kHeadlessAdAutoClose = 5.0;

volatile std::sig_atomic_t g_stop = 0;
void RequestStop(int) { g_stop = 1; }

uint64_t ClockSeed() {
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The script, or the exit code after its error has been printed.
struct LoadedScript {
  InputScript script;
  std::optional<int> exit_code;
};

LoadedScript LoadScript(const std::string& file) {
  LoadedScript loaded;
  if (file.empty()) return loaded;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << "skylanes: cannot read the input script '" << file << "'\n";
    loaded.exit_code = 2;
    return loaded;
  }
  try {
    loaded.script = ParseInputScript(text.str(), scene::kButtonOperations);
  } catch (const InputScriptError& e) {
    std::cerr << "skylanes: " << file << ": " << e.what() << "\n";
    loaded.exit_code = 2;
  }
  return loaded;
}

AdSettings AdsFor(const Options& options, const InputScript& script) {
  AdSettings settings;
  settings.enabled = options.ads;
  if (!ScriptPlayer::ClosesAds(script)) settings.auto_close = kHeadlessAdAutoClose;
  return settings;
}

void RunFrames(World& world, const Options& options, ScriptPlayer& player) {
  const auto frame = [&](int64_t index) {
    player.BeforeFrame(world, index);
    world.Tick(options.dt);
    player.AfterFrame();
  };
  if (options.frames) {
    for (int64_t i = 0; i < *options.frames && !g_stop; ++i) frame(i);
    return;
  }
  const auto step = std::chrono::duration<double>(options.dt);
  auto next = std::chrono::steady_clock::now();
  for (int64_t i = 0; !g_stop; ++i) {
    frame(i);
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
    std::this_thread::sleep_until(next);
  }
}


}  // namespace

int RunHeadless(const Options& options) {
  // The script is read first: a bad one stops the run before anything is made.
  LoadedScript loaded = LoadScript(options.input_file);
  if (loaded.exit_code) return *loaded.exit_code;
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
  AdNetwork ads(AdsFor(options, loaded.script));
  ScriptedPointer pointer;
  int exit_code = 0;
  {
    World world(Services{&random, prefs.get(), &pointer, &ads});
    RegisterScenes(world, SceneOptions{.debug_controls = options.debug_controls});
    world.LoadSceneNow(0);
    ScriptPlayer player(std::move(loaded.script), pointer, &ads);
    RunFrames(world, options, player);
    // While the world still stands; a state file that cannot be written fails the run.
    if (!WriteStateIfAsked(world, options.state_file)) exit_code = 1;
  }
  prefs->Commit();
  Log::RemoveSink(&stderr_log);
  Log::RemoveSink(&file_log);
  return exit_code;
}

}  // namespace sky
