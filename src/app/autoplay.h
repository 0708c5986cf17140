#pragma once
// The autoplay: a built-in player for headless runs. It plays through the same pointer
// path as a finger (a scripted pointer that the world latches each frame, the interface's
// buttons, the floor pads as the camera shows them) and decides only from what the screen
// shows (autoplay_sight.h). It starts each run from the main menu, closes ads, tutorial
// pages and level-up panels, buys upgrades at level-ups and plays the board
// (autoplay_tactics.h). It draws no random numbers, so a seed replays the same game.

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "app/autoplay_sight.h"
#include "app/autoplay_tactics.h"

namespace sky {

class AdNetwork;
class ScriptedPointer;
class World;

class Autoplayer {
 public:
  Autoplayer(ScriptedPointer& pointer, const AdNetwork* ads) : pointer_(pointer), ads_(ads) {}

  // Before each frame ticks: lifts the finger of the last frame's touch, or looks at the
  // screen and puts the finger down for the next touch.
  void BeforeFrame(World& world);
  // Coins paid for upgrades so far: what the coin total fell by at each purchase.
  int64_t CoinsSpent() const { return spent_; }

 private:
  std::optional<Touch> Decide(World& world, const Sight& sight);
  std::optional<Touch> Shop(World& world, const Sight& sight);
  std::optional<Touch> Tutorial(World& world, const Sight& sight);
  bool GunsFree(const Sight& sight) const;

  ScriptedPointer& pointer_;
  const AdNetwork* ads_;
  AutoplaySight sight_;
  std::optional<glm::vec2> release_;  // where the finger lifts next frame
  int settle_ = 0;                    // frames until a gun just sent shows that it moves
  bool unfreeze_ = false;             // a page froze the board with nothing to tap on it
  std::optional<int> paying_;         // the coin total when a purchase was tapped
  int64_t spent_ = 0;
};

}  // namespace sky
