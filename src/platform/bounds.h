#pragma once
// An axis-aligned box in world space: what the physics step compares and the ray cast
// meets.

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <optional>
namespace sky {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  // Touching faces count as overlapping.
  bool Overlaps(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(min, other.max)) &&
           glm::all(glm::lessThanEqual(other.min, max));
  }
  // 1 / direction on each axis, infinite where the direction is 0: a ray direction
  // prepared once for many boxes.
  static glm::vec3 Inverse(const glm::vec3& direction);
  // The stretch of a ray inside the box, in units of the ray's direction: from `near` (0
  // when the ray starts inside) to `far`; nothing when it misses. The direction must not be
  // 0. Inline: the ray cast runs it on many colliders.
  struct Crossing {
    float near;
    float far;
  };
  std::optional<Crossing> Cross(const glm::vec3& origin, const glm::vec3& inverse) const {
    Crossing crossing{0.0f, std::numeric_limits<float>::infinity()};
    for (int axis = 0; axis < 3; ++axis) {
      if (std::isinf(inverse[axis])) {
        // Parallel to this pair of faces: between them all along, or never.
        if (origin[axis] < min[axis] || origin[axis] > max[axis]) return std::nullopt;
        continue;
      }
      const float to_min = (min[axis] - origin[axis]) * inverse[axis];
      const float to_max = (max[axis] - origin[axis]) * inverse[axis];
      crossing.near = std::max(crossing.near, std::min(to_min, to_max));
      crossing.far = std::min(crossing.far, std::max(to_min, to_max));
    }
    if (crossing.near > crossing.far) return std::nullopt;
    return crossing;
  }
  // Where the ray enters the box.
  std::optional<float> EntryDistance(const glm::vec3& origin, const glm::vec3& inverse) const {
    const std::optional<Crossing> crossing = Cross(origin, inverse);
    if (!crossing) return std::nullopt;
    return crossing->near;
  }
};

}  // namespace sky
