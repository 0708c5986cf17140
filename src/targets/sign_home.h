#pragma once
// Where a sign stands in its row on each lane: the middle lane sits nearer the guns.

#include <cstdint>
#include <glm/glm.hpp>

namespace sky {

// Lane 1 and lane 2 by number; any other lane is the right-hand one.
inline glm::vec3 SignHome(int32_t lane) {
  if (lane == 1) return {-2.0f, -0.8f, -3.4f};
  if (lane == 2) return {0.0f, -0.8f, -2.0f};
  return {2.0f, -0.8f, -3.4f};
}

}  // namespace sky
