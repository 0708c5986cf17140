#pragma once
// Animation content: which clip an animator plays. One integer parameter picks the clip;
// an optional clip plays each time the node becomes active; the controller runs on scaled
// time (it stops when the game is frozen) or on real time.

#include <map>
#include <memory>
#include <string>

#include "platform/animation_clip.h"

namespace sky {

using ClipRef = std::shared_ptr<const AnimationClip>;

enum class AnimatorTimeMode { kScaled, kRealtime };

struct AnimatorController {
  std::string parameter = "state";
  // The clip for each parameter value; a value without a clip plays nothing.
  std::map<int, ClipRef> clips;
  ClipRef on_enable;
  AnimatorTimeMode time_mode = AnimatorTimeMode::kScaled;

  ClipRef ClipFor(int value) const {
    const auto it = clips.find(value);
    return it == clips.end() ? nullptr : it->second;
  }
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace sky
