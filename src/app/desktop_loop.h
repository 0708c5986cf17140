#pragma once
// The frame loop of the desktop window: events, one world tick, drawing, the swap.
//
// Each frame: SDL's events (mouse and touch to the pointer; typing to the focused input
// field, Enter submits it; else keys and game controllers to the key controls,
// device_keys.h, which enter the game with the pointer; F11 full screen; a window that
// loses focus pauses the run and holds every sound, as a phone game pauses in the
// background; where the window is moved or resized to is remembered); the screen follows
// the window's drawable size and the window the game's full-screen wish;
// one tick through the input door (input_door.h), which records what the events did, with
// the frame's real delta (Time caps it; kept in steps of 0.5 ms so that a replay stores it in
// a byte or two) or, on a driver with no screen to pace against, the fixed --dt; the picture, drawn
// by the renderer in the tick or after it while the world is suspended; with --screenshot the last
// frame is written as PNG; the swap, paced by vsync or, without it, to the display's rate or
// --max-fps. The loop ends when the window closes, the game quits or the frames asked for are done.
//
// An idle frame (one that cannot change what is shown: no event came, scaled time stands
// still, and no sequence or animator goes on in real time) still ticks the world but neither
// draws nor swaps, so the window keeps showing the last frame, and the loop then waits for an
// event or the next frame's time; when a sequence ran a step in that tick after all (a
// condition came true), the frame is drawn. A frame is drawn at least every kIdleRedraw
// seconds all the same, as a component's Update may change what is shown on its own.

#include <cstdint>
#include <string>

#include "app/device_keys.h"
#include "app/options.h"
#include "platform/screen.h"

union SDL_Event;

namespace sky {

class GlRenderer;
class InputDoor;
class InputField;
class KeyControls;
class SdlMixerOutput;
class SdlPointer;
class SdlWindow;
class World;

// The desktop's own backends the loop drives.
struct DesktopParts {
  InputDoor& door;
  SdlWindow& window;
  GlRenderer& renderer;
  SdlPointer& pointer;
  KeyControls& keys;
  SdlMixerOutput* sound;  // none: silent
};

class DesktopLoop {
 public:
  // `started`: SDL's performance counter when the program started, for the log line that
  // tells how long the first frame took to reach the screen.
  DesktopLoop(World& world, const DesktopParts& parts, const Options& options, bool fixed_step,
              uint64_t started);

  // Until the window closes or the frames asked for are done. The process exit code: 0, or
  // 1 when the screenshot could not be written.
  int Run();

 private:
  bool HandleEvents();  // false once the window closes
  void Handle(const SDL_Event& event);
  void HandleWindow(const SDL_Event& event);
  bool TakeKey(const SDL_Event& event);
  void Type(const SDL_Event& event);
  void SetFocused(bool focused);
  void RememberPlace();
  void FollowWindow();
  double NextDelta();
  bool WriteScreenshot() const;
  void LogFirstFrame() const;
  bool Idle() const;
  void TickAndDraw();
  bool TickWithoutDrawing();
  void Tick();
  void DrawNow();
  void Pace(uint64_t frame_start, bool idle) const;

  World& world_;
  InputDoor& door_;
  SdlWindow& window_;
  GlRenderer& renderer_;
  SdlPointer& pointer_;
  KeyControls& keys_;
  DeviceKeys device_keys_;
  SdlMixerOutput* sound_;
  const Options& options_;
  bool fixed_step_;
  bool focused_ = false;
  bool full_screen_ = false;  // the wish the window last followed
  bool quit_ = false;
  bool event_this_frame_ = false;
  uint64_t last_drawn_ = 0;  // SDL's performance counter at the latest drawn frame
  int64_t frames_ = 0;
  uint64_t started_;
  uint64_t last_counter_ = 0;
  double delta_carry_ = 0;  // what rounding the real deltas to 0.5 ms has left over
  Screen screen_;           // the window's drawable size, for the next tick
};

}  // namespace sky
