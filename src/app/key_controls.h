#pragma once
// Keyboard and gamepad play, entering the game through the pointer's own door: each key
// becomes the gesture a finger would make, and the world latches it with the pointer at
// the start of a frame. So a key does exactly what the tap or drag would do, and only
// where that tap could land (never through a panel or behind an ad), and whatever records
// the latched pointer records the keys too.
//
// - Lane 1, 2, 3: the first picks that lane (the finger held on its floor pad, which
//   lights up under the selected gun); a second moves the picked gun to the lane named
//   (the finger lifted over that pad: a move, a swap, or, on the same lane, nothing).
// - Left, right: move the picked gun one lane over and keep it picked once it stands
//   again; with nothing picked they pick the first gun in play.
// - Next gun: picks the other gun in play.
// - Confirm (Enter, Space, pad A): taps the panel's main button (PLAY, CONTINUE, RESUME);
//   behind an ad, its close control once it shows.
// - Back (Escape, pad B or Start): taps the way out (pause, resume, close); behind an ad,
//   its close control once it shows.
// - Sound (M): taps the sound button.
// A key that would tap lets go of a picked lane first; keys that move a gun wait while a
// gun moves (the floor takes no selection then). While the device's own pointer is held,
// keys are ignored; while keys hold a lane, the device's pointer is.

#include <deque>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/pointer.h"

namespace sky {

class AdNetwork;
class World;

enum class GameKey { kLane1, kLane2, kLane3, kLeft, kRight, kNextGun, kConfirm, kBack, kSound };

class KeyControls final : public PointerSource {
 public:
  // `device`: the mouse and touch (or a script); `ads`: may be null.
  KeyControls(PointerSource& device, AdNetwork* ads);

  // The world whose screen the keys act on; keys do nothing until it is set.
  void Attach(World& world) { world_ = &world; }
  // Acted on at the next latch, in the order pressed.
  void Press(GameKey key) { keys_.push_back(key); }
  // The lane held by the keys, 0 when none.
  int PickedLane() const { return picked_; }

  PointerState Latch() override;

 private:
  struct Touch {
    bool down;
    glm::vec2 at;
  };

  void ActOnKeys();
  void Act(GameKey key);
  void PickLane(int lane);
  void LiftOnLane(int lane);
  void Step(int direction);
  void PickNextGun();
  void Tap(std::optional<glm::vec2> at);
  void LetGo();
  void FollowMovedGun();
  std::optional<glm::vec2> Pad(int lane) const;
  std::optional<glm::vec2> AdClosePoint() const;
  PointerState Play(const Touch& touch);

  PointerSource& device_;
  AdNetwork* ads_;
  World* world_ = nullptr;
  std::vector<GameKey> keys_;
  std::vector<GameKey> waiting_;  // the moves that wait for the guns to stand
  std::deque<Touch> touches_;     // one a frame
  bool held_ = false;             // the keys hold the pointer down
  int picked_ = 0;                // the lane held
  int follow_ = 0;                // the lane to pick again once no gun moves
  glm::vec2 at_{0.0f};
};

}  // namespace sky
