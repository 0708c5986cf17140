/*
 * Plays a live or a recorded session in a desktop window and turns the outcome into a process exit
 * code. Both paths take the session's base services, open the window, then build renderer, sound,
 * ad network and input door before the world that refers to them, so the world is destroyed first.
 * A live game is driven by DesktopLoop, a recording by ReplayPlayback and ReplayWindow. The state
 * dump, if asked for, is written only after the loop has returned normally.
 */
#include "app/desktop_runner.h"

#include <SDL.h>

#include <exception>
#include <iostream>
#include <memory>

#include "app/desktop_loop.h"
#include "app/game_world.h"
#include "app/input_door.h"
#include "app/key_controls.h"
#include "app/replay_playback.h"
#include "app/replay_runner.h"
#include "app/replay_window.h"
#include "app/session.h"
#include "app/state_dump.h"
#include "app/window_memory.h"
#include "menus/settings.h"
#include "platform/ads/ad_network.h"
#include "platform/log.h"
#include "platform/sdl_gl/gl_renderer.h"
#include "platform/sdl_gl/sdl_mixer_output.h"
#include "platform/sdl_gl/sdl_pointer.h"
#include "platform/sdl_gl/sdl_window.h"

namespace sky {
namespace {

// Also the exit code when there is a display but the window or its OpenGL 3.3 context cannot be
// opened.
constexpr int kNoDisplay = 2;

// SDL quietly falls back to its offscreen driver when there is no display; a player who
// asked for a window is told instead, unless offscreen is what was asked for.
bool HasDisplay(const Options& options) {
  // Video is started only to learn which driver SDL picks, and released again before the answer is
  // given.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreen = !driver || IsOffscreenDriver(driver);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // An offscreen driver is accepted when SDL_VIDEODRIVER is set or a screenshot is wanted. Without
  // a display, a plain start gives false here, while the same start with --screenshot goes on.
  return !offscreen || SDL_getenv("SDL_VIDEODRIVER") || !options.window.screenshot.empty();
}

AdSettings WindowAds(const Options& options) {
  AdSettings settings;
  settings.enabled = options.ads;
  return settings;
}

std::unique_ptr<SdlMixerOutput> OpenSound(const Options& options) {
  if (!options.window.mute) return SdlMixerOutput::Open();
  Log::Write("sound: off (--mute)");
  return nullptr;
}

// The window as asked on the command line, else as the player left it.
WindowSpec SpecFor(const WindowOptions& options, const PreferenceStore& prefs) {
  WindowSpec spec;
  spec.width = options.width;
  spec.height = options.height;
  spec.fullscreen = options.fullscreen || LoadSettings(prefs).full_screen;
  const std::optional<WindowPlace> last = LoadWindowPlace(prefs);
  // A size given on the command line drops the remembered position too, since place and size were
  // stored together; full screen is decided before this and holds either way.
  if (!last || options.size_given) return spec;
  spec.width = last->size.x;
  spec.height = last->size.y;
  spec.position = last->position;
  return spec;
}

int RunWindow(const Options& options, Session& session, uint64_t started) {
  std::string error;
  Services services = session.BaseServices();
  const WindowSpec spec = SpecFor(options.window, *services.prefs);
  const std::unique_ptr<SdlWindow> window = SdlWindow::Open(spec, error);
  if (!window) {
    std::cerr << "skylanes: cannot open a window with OpenGL 3.3 (" << error
              << "); run with --headless to play without one\n";
    return kNoDisplay;
  }
  GlRenderer renderer;
  const std::unique_ptr<SdlMixerOutput> sound = OpenSound(options);
  AdNetwork ads(WindowAds(options));
  SdlPointer pointer;
  KeyControls keys(pointer, &ads);
  InputDoor door(session.Recorder(), &ads);
  // The world's pointer is the door, not SdlPointer: each frame the loop latches the state from
  // the keys, which are built on the pointer, and passes it to the door's Tick.
  GameWorld world(services, {.pointer = door,
                             .ads = ads,
                             .audio = sound.get(),
                             .debug_controls = options.debug_controls});
  // DesktopLoop compares this wish with the window's own state and switches the window when they
  // differ, so it has to match the opened window before the first frame.
  world.GetScreen().full_screen = spec.fullscreen;
  keys.Attach(world);
  world.AddSystem(Stage::kRender, &renderer);
  door.LoadFirstScene(world);
  // With no screen to pace against, each tick advances by --dt, the loop never waits between
  // frames and the window's place is not remembered.
  const bool fixed_step = IsOffscreenDriver(SDL_GetCurrentVideoDriver());
  const DesktopParts parts{door, *window, renderer, pointer, keys, sound.get()};
  int code = DesktopLoop(world, parts, options, fixed_step, started).Run();
  if (!WriteStateIfAsked(world, options.state_file)) code = 1;
  return code;
}

// The recorded session's world, fed from the file at its recorded pace.
int RunWindowReplay(const Options& options, ReplayReader& reader, Session& session) {
  std::string error;
  Services services = session.BaseServices();
  const std::unique_ptr<SdlWindow> window =
      SdlWindow::Open(SpecFor(options.window, *services.prefs), error);
  if (!window) {
    std::cerr << "skylanes: cannot open a window with OpenGL 3.3 (" << error << ")\n";
    return kNoDisplay;
  }
  GlRenderer renderer;
  const std::unique_ptr<SdlMixerOutput> sound = OpenSound(options);
  // Ads and the debug panel follow the recording's header, not this run's options, so the recorded
  // input meets a world set up as it was then.
  AdNetwork ads(ReplayAds(reader.Header()));
  // No recorder: a replay is not itself recorded.
  InputDoor door(nullptr, &ads);
  GameWorld world(services, {.pointer = door,
                             .ads = ads,
                             .audio = sound.get(),
                             .debug_controls = reader.Header().debug_controls});
  world.AddSystem(Stage::kRender, &renderer);
  ReplayPlayback playback(reader, door, *session.ReplayHttp());
  playback.Begin(world);
  try {
    ReplayWindow(world, *window, renderer, playback).Run();
  } catch (const ReplayError& e) {
    ReportStoppedReplay(options.replay_file, e);
    return kReplayStopped;
  }
  return WriteStateIfAsked(world, options.state_file) ? 0 : 1;
}

int RunReplayDesktop(const Options& options) {
  // The reader comes first because its header decides how the session is opened.
  const std::unique_ptr<ReplayReader> reader = OpenReplay(options.replay_file);
  if (!reader) return kSessionUnusable;
  const std::unique_ptr<Session> session = Session::OpenReplay(options, reader->Header());
  if (!session) return kSessionUnusable;
  return RunWindowReplay(options, *reader, *session);
}

}  // namespace

int RunDesktop(const Options& options) {
  // Taken before the display check and the opening of the session, so the logged time to the first
  // frame includes both.
  const uint64_t started = SDL_GetPerformanceCounter();
  if (!HasDisplay(options)) {
    std::cerr << "skylanes: there is no display to open the game's window on (DISPLAY and "
                 "WAYLAND_DISPLAY are not set).\n"
                 "Run 'skylanes --headless' to play without a window, or start it under "
                 "xvfb-run.\n";
    return kNoDisplay;
  }
  // The session outlives the world, so closing the window saves what the store holds.
  if (!options.replay_file.empty()) return RunReplayDesktop(options);
  const std::unique_ptr<Session> session = Session::Open(options, WindowAds(options));
  if (!session) return kSessionUnusable;
  // By the time a handler runs, the world and window are already unwound, while the session is
  // still alive and closes as usual on return.
  try {
    return RunWindow(options, *session, started);
  } catch (const std::exception& e) {
    std::cerr << "skylanes: " << e.what() << "\n";
    Log::Write(std::string("desktop: ") + e.what());
    return 1;
  }
}

}  // namespace sky
