/*
 * Turns SDL keyboard and controller events into game keys. Read sorts events by type: keys and pad
 * buttons go through fixed tables, the stick through a small state that lets one push count once.
 * Only presses give a key, and at most one pad is open at a time.
 */
#include "app/device_keys.h"

#include <SDL.h>

#include "platform/log.h"

namespace sky {
namespace {

// The stick counts as pushed past this and as back in the middle inside the second, so
// one push steps once.
constexpr int kStickPushed = 16000;
constexpr int kStickCentred = 8000;

std::optional<GameKey> PadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return GameKey::kConfirm;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
      return GameKey::kBack;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GameKey::kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GameKey::kRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GameKey::kNextGun;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<GameKey> KeyboardKey(int sdl_keycode) {
  switch (sdl_keycode) {
    case SDLK_1:
    case SDLK_KP_1:
      return GameKey::kLane1;
    case SDLK_2:
    case SDLK_KP_2:
      return GameKey::kLane2;
    case SDLK_3:
    case SDLK_KP_3:
      return GameKey::kLane3;
    case SDLK_LEFT:
    case SDLK_a:
      return GameKey::kLeft;
    case SDLK_RIGHT:
    case SDLK_d:
      return GameKey::kRight;
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_w:
    case SDLK_s:
    case SDLK_TAB:
      return GameKey::kNextGun;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      return GameKey::kConfirm;
    case SDLK_ESCAPE:
      return GameKey::kBack;
    case SDLK_m:
      return GameKey::kSound;
    default:
      return std::nullopt;
  }
}

DeviceKeys::DeviceKeys() {
  // A failure is only logged: no pad is opened then, and the keyboard works without one.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Write(std::string("desktop: no game controllers (") + SDL_GetError() + ")");
  }
}

DeviceKeys::~DeviceKeys() {
  if (pad_) SDL_GameControllerClose(pad_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<GameKey> DeviceKeys::Read(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // Auto-repeat is dropped, so a held key counts as one press.
      if (event.key.repeat) return std::nullopt;
      return KeyboardKey(event.key.keysym.sym);
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, but on removal it is an instance id, hence the lookup
      // through the joystick below. A further pad is not opened while one is held.
      if (!pad_) pad_ = SDL_GameControllerOpen(event.cdevice.which);
      if (pad_) Log::Write(std::string("desktop: game controller ") + SDL_GameControllerName(pad_));
      return std::nullopt;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == event.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
      }
      return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN:
      return PadButton(event.cbutton.button);
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return std::nullopt;
      return Stick(event.caxis.value);
    default:
      return std::nullopt;
  }
}

// Between the two thresholds the last push stands. Values 17000, 12000, 17000 give one kRight, as
// 12000 does not reset the state; after a dip to 5000, the next 17000 gives another. A jump from
// 17000 to -17000 gives kLeft at once, since -1 differs from the stored 1.
std::optional<GameKey> DeviceKeys::Stick(int value) {
  const int pushed = value > kStickPushed ? 1 : (value < -kStickPushed ? -1 : 0);
  if (pushed == 0) {
    if (value > -kStickCentred && value < kStickCentred) stick_ = 0;
    return std::nullopt;
  }
  if (pushed == stick_) return std::nullopt;
  stick_ = pushed;
  return pushed < 0 ? GameKey::kLeft : GameKey::kRight;
}

}  // namespace sky
