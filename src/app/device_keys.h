#pragma once
// The desktop's keyboard and game controllers, read as game keys (key_controls.h).
//
// Keyboard: 1 2 3 (and the keypad's) lanes; Left/Right or A/D step the picked gun; Up,
// Down, W, S or Tab pick the other gun; Enter, Space confirm; Escape back; M sound.
// Controller (SDL's game controller API, any pad it knows): d-pad or left stick left and
// right step, d-pad up and down pick the other gun, A confirms, B and Start go back. Pads
// are opened as they are plugged in.

#include <optional>

#include "app/key_controls.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace sky {

class DeviceKeys {
 public:
  DeviceKeys();
  ~DeviceKeys();
  DeviceKeys(const DeviceKeys&) = delete;
  DeviceKeys& operator=(const DeviceKeys&) = delete;

  // The game key an event stands for, if any; a pad's arrival or departure opens or closes it.
  std::optional<GameKey> Read(const SDL_Event& event);

 private:
  std::optional<GameKey> Stick(int value);

  SDL_GameController* pad_ = nullptr;
  int stick_ = 0;  // -1, 0 or 1: where the stick was last pushed
};

// Keyboard keys alone, for the mapping's table.
std::optional<GameKey> KeyboardKey(int sdl_keycode);

}  // namespace sky
