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
#include "app/game_world.h"
#include "app/input_door.h"
#include "app/input_script.h"
#include "app/script_player.h"
#include "app/session.h"
#include "app/state_dump.h"
#include "platform/ads/ad_network.h"
#include "platform/scripted_pointer.h"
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
void RunFrames(World& world, InputDoor& door, ScriptedPointer& pointer, const Options& options,
               Before before, After after, Finished finished) {
  const int64_t last = options.frames.value_or(std::numeric_limits<int64_t>::max());
  // Without --frames or --runs a headless run keeps the wall clock's pace, as a player
  // would see it.
  const bool paced = options.realtime || (!options.frames && !options.runs);
  const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(options.dt));
  auto next = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < last && !g_stop && !world.QuitAsked() && !finished(); ++i) {
    before(i);
    door.Tick(world, options.dt, pointer.Latch(), world.GetScreen());
    after();
    if (!paced) continue;
    next += step;
    std::this_thread::sleep_until(next);
  }
}

void PlayScript(World& world, InputDoor& door, const Options& options, InputScript script,
                ScriptedPointer& pointer, AdNetwork& ads) {
  ScriptPlayer player(std::move(script), pointer, &ads, &door);
  RunFrames(
      world, door, pointer, options, [&](int64_t frame) { player.BeforeFrame(world, frame); },
      [&] { player.AfterFrame(); }, [] { return false; });
}

// With --runs, the summary of the runs played goes to standard output.
void Autoplay(World& world, InputDoor& door, const Options& options, ScriptedPointer& pointer,
              AdNetwork& ads) {
  Autoplayer player(pointer, &ads);
  RunTracker runs;
  const auto enough = [&] {
    if (!options.runs) return false;
    const std::optional<RunRecord> current = runs.Current(world, player.CoinsSpent());
    return static_cast<int64_t>(runs.Runs().size()) >= *options.runs ||
           (current && current->seconds >= kLongestRun);
  };
  RunFrames(
      world, door, pointer, options, [&](int64_t) { player.BeforeFrame(world); },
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
  const AdSettings ad_settings = AdsFor(options, loaded.script);
  const std::unique_ptr<Session> session = Session::Open(options, ad_settings);
  if (!session) return kSessionUnusable;
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  AdNetwork ads(ad_settings);
  ScriptedPointer pointer;
  InputDoor door(session->Recorder(), &ads);
  GameWorld world(session->BaseServices(),
                  {.pointer = door, .ads = ads, .debug_controls = options.debug_controls});
  door.LoadFirstScene(world);
  if (options.autoplay) {
    Autoplay(world, door, options, pointer, ads);
  } else {
    PlayScript(world, door, options, std::move(loaded.script), pointer, ads);
  }
  // While the world still stands; a state file that cannot be written fails the run.
  return WriteStateIfAsked(world, options.state_file) ? 0 : 1;
}

}  // namespace sky
