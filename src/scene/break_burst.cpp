/*
 * Scales and fades the flash by the age that OnEnable resets: with the defaults, halfway through,
 * the scale is 1.4 * 1.8 = 2.52 and the alpha 0.5.
 */
#include "scene/break_burst.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/scene_error.h"
#include "platform/time.h"
#include "platform/visuals.h"

namespace sky::scene {

void BreakBurst::Update() {
  age_ += GetTime().delta_time;
  const float t = std::min(age_ / seconds, 1.0f);
  GetNode().SetLocalScale(glm::vec3(size * (1.0f + grow * t)));
  Require(flash, "flash").color.a = 1.0f - t;
}

}  // namespace sky::scene
