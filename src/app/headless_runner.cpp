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

#include "app/input_script.h"
#include "app/script_player.h"
#include "app/session.h"
#include "app/state_dump.h"
#include "platform/ads/ad_network.h"
#include "platform/scripted_pointer.h"
#include "platform/world.h"
#include "scene/button_operations.h"
#include "scene/scenes.h"

namespace sky {
namespace {

// Real seconds after which a headless run closes an ad that its script does not close.
constexpr double kHeadlessAdAutoClose = 5.0;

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
  const int64_t last = options.frames.value_or(std::numeric_limits<int64_t>::max());
  // Without --frames a headless run keeps the wall clock's pace, as a player would see it.
  const bool paced = options.realtime || !options.frames;
  const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(options.dt));
  auto next = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < last && !g_stop; ++i) {
    frame(i);
    if (!paced) continue;
    next += step;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace

int RunHeadless(const Options& options) {
  // The script is read first: a bad one stops the run before anything is made.
  LoadedScript loaded = LoadScript(options.input_file);
  if (loaded.exit_code) return *loaded.exit_code;
  const std::unique_ptr<Session> session = Session::Open(options);
  if (!session) return 1;
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  AdNetwork ads(AdsFor(options, loaded.script));
  ScriptedPointer pointer;
  Services services = session->BaseServices();
  services.pointer = &pointer;
  services.ads = &ads;
  World world(services);
  RegisterScenes(world, SceneOptions{.debug_controls = options.debug_controls});
  world.LoadSceneNow(0);
  ScriptPlayer player(std::move(loaded.script), pointer, &ads);
  RunFrames(world, options, player);
  // While the world still stands; a state file that cannot be written fails the run.
  return WriteStateIfAsked(world, options.state_file) ? 0 : 1;
}

}  // namespace sky
