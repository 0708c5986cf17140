#pragma once
// The one door through which everything from outside enters the World: each frame's real
// delta, the pointer, the screen's size, and the keys and window changes that act between
// frames. With a recorder, what passes is written to the session's replay; a replay hands
// its frames in through the same door.

#include <string>

#include "app/replay_format.h"
#include "platform/pointer.h"

namespace sky {

class AdNetwork;
class ReplayRecorder;
class World;

class InputDoor final : public PointerSource {
 public:
  // `recorder` and `ads` may be null: nothing recorded, no ad to close.
  InputDoor(ReplayRecorder* recorder, AdNetwork* ads) : recorder_(recorder), ads_(ads) {}

  // Loads the first scene, which the world builds from nothing outside it.
  void LoadFirstScene(World& world);
  // Acts on the game at once, as part of the next frame's input. False when the act found
  // nothing to act on (no pause button shown, no ad on screen).
  bool Act(World& world, ReplayAct act);
  // Text typed into the focused input field.
  void Type(World& world, const std::string& text);
  // The window went to `place`, which the game stores for the next launch.
  void Moved(World& world, const WindowMoved& place);
  // One frame: the screen's size and the pointer as latched, then the tick.
  void Tick(World& world, double real_dt, const PointerState& pointer, Screen screen);

  // The world latches the pointer handed to Tick.
  PointerState Latch() override { return pointer_; }

 private:
  bool Apply(World& world, ReplayAct act);
  // Runs `apply` with the event kept for the replay and the lines it logs left to the game.
  template <class Event, class F>
  void Enter(const Event& event, F apply);

  ReplayRecorder* recorder_;
  AdNetwork* ads_;
  PointerState pointer_;
  int64_t frames_ = 0;
};

// The fingerprint a replay checks the game against: the stored progress and the clocks.
uint32_t StateFingerprint(World& world);

// A replay's state check comes with every this many frames.
inline constexpr int64_t kStateCheckFrames = 600;

}  // namespace sky
