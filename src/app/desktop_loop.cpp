#include "app/desktop_loop.h"

#include <SDL.h>

#include <cmath>
#include <iostream>
#include <string>

#include "app/input_door.h"
#include "app/key_controls.h"
#include "platform/log.h"
#include "platform/sdl_gl/gl_renderer.h"
#include "platform/sdl_gl/png_writer.h"
#include "platform/sdl_gl/sdl_pointer.h"
#include "platform/sdl_gl/sdl_window.h"
#include "platform/world.h"

namespace sky {
namespace {

// On the replay's grid of 1/16 pixel, where a move takes a byte or two to store.
PointerState OnPointerGrid(PointerState state) {
  state.position = glm::round(state.position * kPointerSteps) / kPointerSteps;
  return state;
}

}  // namespace

DesktopLoop::DesktopLoop(World& world, InputDoor& door, SdlWindow& window, GlRenderer& renderer,
                         SdlPointer& pointer, KeyControls& keys, const Options& options,
                         bool fixed_step, uint64_t started)
    : world_(world),
      door_(door),
      window_(window),
      renderer_(renderer),
      pointer_(pointer),
      keys_(keys),
      options_(options),
      fixed_step_(fixed_step),
      started_(started) {}

int DesktopLoop::Run() {
  const bool screenshot = !options_.window.screenshot.empty();
  const int64_t last = options_.frames ? *options_.frames : (screenshot ? 1 : -1);
  last_counter_ = SDL_GetPerformanceCounter();
  while (frames_ != last && HandleEvents()) {
    const uint64_t start = SDL_GetPerformanceCounter();
    const Screen screen = FollowWindowSize();
    const int64_t drawn = renderer_.FramesDrawn();
    door_.Tick(world_, NextDelta(), OnPointerGrid(keys_.Latch()), screen);
    if (renderer_.FramesDrawn() == drawn) renderer_.Draw(world_);
    ++frames_;
    if (frames_ == last && screenshot && !WriteScreenshot()) return 1;
    window_.Swap();
    if (frames_ == 1) LogFirstFrame();
    Pace(start);
  }
  return 0;
}

void DesktopLoop::LogFirstFrame() const {
  const double ms = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - started_) /
                    static_cast<double>(SDL_GetPerformanceFrequency());
  Log::Write("desktop: first frame on screen after " + std::to_string(std::lround(ms)) + " ms");
}

bool DesktopLoop::HandleEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  return !quit_;
}

void DesktopLoop::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused_) {
        focused_ = false;
        pointer_.Cancel();
        door_.Act(world_, ReplayAct::kFocusLost);
      }
      return;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) window_.ToggleFullscreen();
      break;
    default:
      pointer_.Handle(event);
  }
  if (const std::optional<GameKey> key = device_keys_.Read(event)) keys_.Press(*key);
}

Screen DesktopLoop::FollowWindowSize() {
  const glm::ivec2 drawable = window_.DrawableSize();
  pointer_.SetMapping({window_.WindowSize(), drawable});
  return Screen{drawable.x, drawable.y};
}

double DesktopLoop::NextDelta() {
  const uint64_t now = SDL_GetPerformanceCounter();
  const double real = static_cast<double>(now - last_counter_) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
  last_counter_ = now;
  if (fixed_step_) return options_.dt;
  const double total = real + delta_carry_;
  const double stepped = std::round(total * kDeltaSteps) / kDeltaSteps;
  delta_carry_ = total - stepped;
  return stepped;
}

bool DesktopLoop::WriteScreenshot() const {
  const Screen& screen = world_.GetScreen();
  const std::vector<uint8_t> pixels = renderer_.ReadPixels(screen.width, screen.height);
  if (WritePng(options_.window.screenshot, screen.width, screen.height, pixels)) return true;
  std::cerr << "skylanes: cannot write the screenshot '" << options_.window.screenshot << "'\n";
  return false;
}

// Without vsync (or on a screen that ignores it) a frame still takes a display refresh.
void DesktopLoop::Pace(uint64_t frame_start) const {
  if (fixed_step_) return;
  const double period = 0.9 / window_.RefreshRate();
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frame_start) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
}

}  // namespace sky
