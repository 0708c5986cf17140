/*
 * Prepares a ray direction for Bounds::Cross, which recognises an axis without movement by its
 * infinite inverse.
 */
#include "platform/bounds.h"

namespace sky {

glm::vec3 Bounds::Inverse(const glm::vec3& direction) {
  glm::vec3 inverse;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = direction[axis];
    inverse[axis] = d != 0.0f ? 1.0f / d : std::numeric_limits<float>::infinity();
  }
  return inverse;
}

}  // namespace sky
