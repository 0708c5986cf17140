#pragma once
// The frame loop of the desktop window: events, one world tick, drawing, the swap.
//
// Each frame: SDL's events (mouse and touch to the pointer; keys and game controllers to
// the key controls, device_keys.h, which enter the game with the pointer; F11 full
// screen; a window that loses focus pauses the run, as a phone game pauses in the
// background); the screen follows the window's drawable size;
// one tick through the input door with the frame's real delta (Time caps it; kept in steps
// of 0.5 ms so that a replay stores it in a byte) or, on a driver with no screen to pace
// against, the fixed --dt; the picture, drawn by the renderer in the tick or after it while
// the world is suspended; with --screenshot the last frame is written as PNG; the swap,
// paced by vsync or, without it, to the display's rate.

#include <cstdint>
#include <string>

#include "app/device_keys.h"
#include "app/options.h"
#include "platform/screen.h"

union SDL_Event;

namespace sky {

class GlRenderer;
class InputDoor;
class KeyControls;
class SdlPointer;
class SdlWindow;
class World;

class DesktopLoop {
 public:
  // `started`: SDL's performance counter when the program started, for the log line that
  // tells how long the first frame took to reach the screen.
  DesktopLoop(World& world, InputDoor& door, SdlWindow& window, GlRenderer& renderer,
              SdlPointer& pointer, KeyControls& keys, const Options& options, bool fixed_step,
              uint64_t started);

  // Until the window closes or the frames asked for are done. The process exit code: 0, or
  // 1 when the screenshot could not be written.
  int Run();

 private:
  bool HandleEvents();  // false once the window closes
  void Handle(const SDL_Event& event);
  Screen FollowWindowSize();
  double NextDelta();
  bool WriteScreenshot() const;
  void LogFirstFrame() const;
  void Pace(uint64_t frame_start) const;

  World& world_;
  InputDoor& door_;
  SdlWindow& window_;
  GlRenderer& renderer_;
  SdlPointer& pointer_;
  KeyControls& keys_;
  DeviceKeys device_keys_;
  const Options& options_;
  bool fixed_step_;
  bool focused_ = false;
  bool quit_ = false;
  int64_t frames_ = 0;
  uint64_t started_;
  uint64_t last_counter_ = 0;
  double delta_carry_ = 0;  // what rounding the real deltas to 0.5 ms has left over
};

}  // namespace sky
