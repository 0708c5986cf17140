#include "app/headless_runner.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/autoplay.h"
#include "app/autoplay_runs.h"
#include "app/headless_world.h"
#include "app/input_script.h"
#include "app/script_player.h"
#include "app/session.h"
#include "app/state_dump.h"
#include "platform/world.h"
#include "scene/button_operations.h"

namespace sky {
namespace {

// Real seconds after which a headless run closes an ad that its script does not close.
constexpr double kHeadlessAdAutoClose = 5.0;
// From level 10 two guns that come back after each knock-out rarely fall together, so a
// run can go on for as long as it is played; an autoplay session ends with a run that has
// lasted this many game seconds.
constexpr double kLongestRun = 3600.0;

volatile std::sig_atomic_t g_stop = 0;
void RequestStop(int) { g_stop = 1; }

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

// The autoplay closes its ads itself, as a script with a CloseAd step does.
AdSettings AdsFor(const Options& options, const InputScript& script) {
  AdSettings settings;
  settings.enabled = options.ads;
  if (!options.autoplay && !ScriptPlayer::ClosesAds(script)) {
    settings.auto_close = kHeadlessAdAutoClose;
  }
  return settings;
}

// Ticks the world with `before(frame)` ahead of each frame and `after()` behind it, until
// --frames are done, `finished()` holds or a signal stops the run.
template <class Before, class After, class Finished>
void RunFrames(HeadlessWorld& headless, const Options& options, Before before, After after,
               Finished finished) {
  World& world = headless.GetWorld();
  const int64_t last = options.frames.value_or(std::numeric_limits<int64_t>::max());
  // Without --frames or --runs a headless run keeps the wall clock's pace, as a player
  // would see it.
  const bool paced = options.realtime || (!options.frames && !options.runs);
  const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(options.dt));
  auto next = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < last && !g_stop && !world.QuitAsked() && !finished(); ++i) {
    before(i);
    headless.Tick(options.dt);
    after();
    if (!paced) continue;
    next += step;
    std::this_thread::sleep_until(next);
  }
}

void PlayScript(HeadlessWorld& headless, const Options& options, InputScript script) {
  World& world = headless.GetWorld();
  ScriptPlayer player(std::move(script), headless.Pointer(), &headless.Ads(), &headless.Door());
  RunFrames(
      headless, options, [&](int64_t frame) { player.BeforeFrame(world, frame); },
      [&] { player.AfterFrame(); }, [] { return false; });
}

// With --runs, the summary of the runs played goes to standard output.
void Autoplay(HeadlessWorld& headless, const Options& options) {
  World& world = headless.GetWorld();
  Autoplayer player(headless.Pointer(), &headless.Ads());
  RunTracker runs;
  const auto enough = [&] {
    if (!options.runs) return false;
    const std::optional<RunRecord> current = runs.Current(world, player.CoinsSpent());
    return static_cast<int64_t>(runs.Runs().size()) >= *options.runs ||
           (current && current->seconds >= kLongestRun);
  };
  RunFrames(
      headless, options, [&](int64_t) { player.BeforeFrame(world); },
      [&] { runs.AfterFrame(world, player.CoinsSpent()); }, enough);
  if (options.runs) {
    PrintRunSummary(std::cout, runs.Runs(), runs.Current(world, player.CoinsSpent()));
  }
}

}  // namespace

int RunHeadless(const Options& options) {
  // The script is read first: a bad one stops the run before anything is made.
  LoadedScript loaded = LoadScript(options.input_file);
  if (loaded.exit_code) return *loaded.exit_code;
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  const std::unique_ptr<HeadlessWorld> headless =
      HeadlessWorld::Open(options, AdsFor(options, loaded.script));
  if (!headless) return kSessionUnusable;
  if (options.autoplay) {
    Autoplay(*headless, options);
  } else {
    PlayScript(*headless, options, std::move(loaded.script));
  }
  // While the world still stands; a state file that cannot be written fails the run.
  return WriteStateIfAsked(headless->GetWorld(), options.state_file) ? 0 : 1;
}

}  // namespace sky
