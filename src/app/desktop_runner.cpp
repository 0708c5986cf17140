#include "app/desktop_runner.h"

#include <SDL.h>

#include <chrono>
#include <exception>
#include <iostream>
#include <memory>

#include "app/data_dir.h"
#include "app/desktop_loop.h"
#include "app/state_dump.h"
#include "platform/ads/ad_network.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sdl_gl/gl_renderer.h"
#include "platform/sdl_gl/sdl_mixer_output.h"
#include "platform/sdl_gl/sdl_pointer.h"
#include "platform/sdl_gl/sdl_window.h"
#include "platform/sqlite/sqlite_preference_store.h"
#include "platform/world.h"
#include "scene/scenes.h"

namespace sky {
namespace {

constexpr int kNoDisplay = 2;

// SDL quietly falls back to its offscreen driver when there is no display; a player who
// asked for a window is told instead, unless offscreen is what was asked for.
bool HasDisplay(const Options& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreen = !driver || IsOffscreenDriver(driver);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return !offscreen || SDL_getenv("SDL_VIDEODRIVER") || !options.window.screenshot.empty();
}

uint64_t Seed(const Options& options) {
  if (options.seed_given) return options.seed;
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::unique_ptr<SdlMixerOutput> OpenSound(const Options& options) {
  if (!options.window.mute) return SdlMixerOutput::Open();
  Log::Write("sound: off (--mute)");
  return nullptr;
}

int RunWindow(const Options& options, const std::filesystem::path& data_dir, uint64_t started) {
  std::string error;
  const WindowSpec spec{options.window.width, options.window.height, options.window.fullscreen};
  const std::unique_ptr<SdlWindow> window = SdlWindow::Open(spec, error);
  if (!window) {
    std::cerr << "skylanes: cannot open a window with OpenGL 3.3 (" << error
              << "); run with --headless to play without one\n";
    return kNoDisplay;
  }
  GlRenderer renderer;
  const std::unique_ptr<SdlMixerOutput> sound = OpenSound(options);
  SeededRandom random(Seed(options));
  const std::unique_ptr<PreferenceStore> prefs =
      SqlitePreferenceStore::Open(data_dir / "prefs.db");
  AdSettings ad_settings;
  ad_settings.enabled = options.ads;
  AdNetwork ads(ad_settings);
  SdlPointer pointer;
  int code = 0;
  {
    World world(Services{&random, prefs.get(), &pointer, &ads, sound.get()});
    world.AddSystem(Stage::kRender, &renderer);
    RegisterScenes(world, SceneOptions{.debug_controls = options.debug_controls});
    world.LoadSceneNow(0);
    const bool fixed_step = IsOffscreenDriver(SDL_GetCurrentVideoDriver());
    code = DesktopLoop(world, *window, renderer, pointer, options, fixed_step, started).Run();
    if (!WriteStateIfAsked(world, options.state_file)) code = 1;
  }
  prefs->Commit();
  return code;
}

}  // namespace

int RunDesktop(const Options& options) {
  const uint64_t started = SDL_GetPerformanceCounter();
  if (!HasDisplay(options)) {
    std::cerr << "skylanes: there is no display to open the game's window on (DISPLAY and "
                 "WAYLAND_DISPLAY are not set).\n"
                 "Run 'skylanes --headless' to play without a window, or start it under "
                 "xvfb-run.\n";
    return kNoDisplay;
  }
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
  int code = 1;
  try {
    code = RunWindow(options, data_dir, started);
  } catch (const std::exception& e) {
    std::cerr << "skylanes: " << e.what() << "\n";
    Log::Write(std::string("desktop: ") + e.what());
  }
  Log::RemoveSink(&stderr_log);
  Log::RemoveSink(&file_log);
  return code;
}

}  // namespace sky
