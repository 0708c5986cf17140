#pragma once
// Plays an input script through the real pointer path: it moves a scripted pointer that
// the world latches at the start of each frame, so the floor's ray casts and the
// interface's buttons see what a finger would do.

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "app/input_script.h"
#include "app/screen_events.h"

namespace sky {

class AdNetwork;
class InputDoor;
class ScriptedPointer;
class World;

class ScriptPlayer {
 public:
  // With a door, the script's CloseAd goes through it, so that a replay closes the ad too.
  ScriptPlayer(InputScript script, ScriptedPointer& pointer, AdNetwork* ads,
               InputDoor* door = nullptr);

  // Before frame `frame` (from 0) ticks: a tap's pending release, then the actions of the
  // events seen after the last frame, then the actions for this frame, in file order.
  void BeforeFrame(World& world, int64_t frame);
  // After a frame ticked: the screens that came up, whose actions run before the next one.
  void AfterFrame();

  // Whether any step closes the ad itself (then the runner leaves the ads open until it does).
  static bool ClosesAds(const InputScript& script);

 private:
  void Run(World& world, const ScriptStep& step);
  void Touch(ScriptAction action, glm::vec2 point);
  bool CloseAd(World& world);

  InputScript script_;
  ScriptedPointer& pointer_;
  AdNetwork* ads_;
  InputDoor* door_;
  std::vector<const ScriptStep*> by_frame_;  // the frame steps, by frame then file order
  size_t next_ = 0;
  std::vector<const ScriptStep*> due_;  // event steps for the next frame
  std::optional<glm::vec2> release_;    // where a tap lifts the finger next frame
  ScreensShown shown_{};
};

}  // namespace sky
