#include "app/desktop_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "app/input_door.h"
#include "app/key_controls.h"
#include "app/window_memory.h"
#include "menus/settings.h"
#include "platform/animator.h"
#include "platform/input_field.h"
#include "platform/log.h"
#include "platform/sdl_gl/gl_renderer.h"
#include "platform/sdl_gl/png_writer.h"
#include "platform/sdl_gl/sdl_mixer_output.h"
#include "platform/sdl_gl/sdl_pointer.h"
#include "platform/sdl_gl/sdl_window.h"
#include "platform/world.h"

namespace sky {
namespace {

constexpr double kIdleRedraw = 0.5;

// On the replay's grid of 1/16 pixel, where a move takes a byte or two to store.
PointerState OnPointerGrid(PointerState state) {
  state.position = glm::round(state.position * kPointerSteps) / kPointerSteps;
  return state;
}

double SecondsSince(uint64_t counter) {
  return static_cast<double>(SDL_GetPerformanceCounter() - counter) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

DesktopLoop::DesktopLoop(World& world, const DesktopParts& parts, const Options& options,
                         bool fixed_step, uint64_t started)
    : world_(world),
      door_(parts.door),
      window_(parts.window),
      renderer_(parts.renderer),
      pointer_(parts.pointer),
      keys_(parts.keys),
      sound_(parts.sound),
      options_(options),
      fixed_step_(fixed_step),
      full_screen_(parts.window.IsFullscreen()),
      started_(started) {}

int DesktopLoop::Run() {
  const bool screenshot = !options_.window.screenshot.empty();
  const int64_t last = options_.frames ? *options_.frames : (screenshot ? 1 : -1);
  last_counter_ = SDL_GetPerformanceCounter();
  SDL_StartTextInput();
  while (frames_ != last && HandleEvents() && !world_.QuitAsked()) {
    const uint64_t start = SDL_GetPerformanceCounter();
    FollowWindow();
    bool idle = false;
    if (!Idle()) {
      TickAndDraw();
    } else if (!TickWithoutDrawing()) {
      // A sequence went on in the idle tick (a condition came true): it may have changed the
      // picture, so that frame is drawn after all.
      DrawNow();
    } else {
      idle = true;
    }
    ++frames_;
    if (frames_ == last && screenshot && !WriteScreenshot()) return 1;
    if (!idle) window_.Swap();
    if (frames_ == 1) LogFirstFrame();
    Pace(start, idle);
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
  event_this_frame_ = false;
  while (SDL_PollEvent(&event)) {
    event_this_frame_ = true;
    Handle(event);
  }
  return !quit_;
}

bool DesktopLoop::Idle() const {
  if (fixed_step_ || !options_.window.screenshot.empty() || event_this_frame_) return false;
  if (frames_ == 0 || SecondsSince(last_drawn_) >= kIdleRedraw) return false;
  return !world_.IsSuspended() && world_.GetTime().time_scale == 0.0f &&
         world_.Sequences().StandsStill() && world_.Animators().StandsStill();
}

void DesktopLoop::TickAndDraw() {
  const int64_t drawn = renderer_.FramesDrawn();
  Tick();
  if (renderer_.FramesDrawn() == drawn) {
    DrawNow();
  } else {
    last_drawn_ = SDL_GetPerformanceCounter();
  }
}

void DesktopLoop::DrawNow() {
  renderer_.Draw(world_);
  last_drawn_ = SDL_GetPerformanceCounter();
}

// The world goes on (its real clock, the network, the ads); the picture stays as it is.
// False when a sequence ran a step in the tick: the frame has to be drawn.
bool DesktopLoop::TickWithoutDrawing() {
  const uint64_t steps = world_.Sequences().StepsRun();
  world_.RemoveSystem(Stage::kRender, &renderer_);
  Tick();
  world_.AddSystem(Stage::kRender, &renderer_);
  return world_.Sequences().StepsRun() == steps;
}

void DesktopLoop::Tick() { door_.Tick(world_, NextDelta(), OnPointerGrid(keys_.Latch()), screen_); }

void DesktopLoop::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_WINDOWEVENT:
      HandleWindow(event);
      return;
    case SDL_TEXTINPUT:
      door_.Type(world_, event.text.text);
      return;
    case SDL_KEYDOWN:
      if (TakeKey(event)) return;
      break;
    default:
      pointer_.Handle(event);
  }
  if (const std::optional<GameKey> key = device_keys_.Read(event)) keys_.Press(*key);
}

void DesktopLoop::HandleWindow(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetFocused(true);
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetFocused(false);
      return;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      RememberPlace();
      return;
    default:
      return;
  }
}

void DesktopLoop::SetFocused(bool focused) {
  if (sound_) sound_->SetSuspended(!focused);
  if (focused || !focused_) {
    focused_ = focused;
    return;
  }
  focused_ = false;
  pointer_.Cancel();
  door_.Act(world_, ReplayAct::kFocusLost);
}

// Only a window's own place: full screen is a setting of its own.
void DesktopLoop::RememberPlace() {
  if (window_.IsFullscreen() || fixed_step_) return;
  const glm::ivec2 position = window_.Position();
  const glm::ivec2 size = window_.WindowSize();
  door_.Moved(world_, {position.x, position.y, size.x, size.y});
}

// F11, and every key while a field has the keyboard (typing, not controls); true when taken.
bool DesktopLoop::TakeKey(const SDL_Event& event) {
  if (event.key.keysym.sym == SDLK_F11) {
    if (!event.key.repeat) door_.Act(world_, ReplayAct::kToggleFullScreen);
    return true;
  }
  if (!FocusedField(world_)) return false;
  Type(event);
  return true;
}

// Editing keys; the characters themselves come as text input.
void DesktopLoop::Type(const SDL_Event& event) {
  switch (event.key.keysym.sym) {
    case SDLK_BACKSPACE:
      door_.Act(world_, ReplayAct::kFieldBackspace);
      return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (!event.key.repeat) door_.Act(world_, ReplayAct::kFieldSubmit);
      return;
    case SDLK_ESCAPE:
      door_.Act(world_, ReplayAct::kFieldBlur);
      return;
    default:
      return;
  }
}

void DesktopLoop::FollowWindow() {
  const glm::ivec2 drawable = window_.DrawableSize();
  screen_.width = drawable.x;
  screen_.height = drawable.y;
  pointer_.SetMapping({window_.WindowSize(), drawable});
  const Screen& screen = world_.GetScreen();
  if (screen.full_screen != full_screen_) {
    full_screen_ = screen.full_screen;
    window_.SetFullscreen(full_screen_);
  }
}

double DesktopLoop::NextDelta() {
  const uint64_t now = SDL_GetPerformanceCounter();
  const double real =
      static_cast<double>(now - last_counter_) / static_cast<double>(SDL_GetPerformanceFrequency());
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

// Without vsync (or on a screen that ignores it) a frame still takes a display refresh, or
// the period of --max-fps when that is longer. An idle frame waits no longer than an event.
void DesktopLoop::Pace(uint64_t frame_start, bool idle) const {
  if (fixed_step_) return;
  double period = 0.9 / window_.RefreshRate();
  if (options_.window.max_fps > 0)
    period = std::max(period, 1.0 / static_cast<double>(options_.window.max_fps));
  const double spent = SecondsSince(frame_start);
  if (spent >= period) return;
  const auto ms = static_cast<int>((period - spent) * 1000.0);
  if (idle) {
    SDL_WaitEventTimeout(nullptr, ms);
  } else {
    SDL_Delay(static_cast<Uint32>(ms));
  }
}

}  // namespace sky
