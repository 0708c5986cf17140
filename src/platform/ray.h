#pragma once
// A half-line in world space, as the camera casts it through a screen point.

#include <glm/glm.hpp>

namespace sky {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

}  // namespace sky
