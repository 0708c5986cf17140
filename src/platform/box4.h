#pragma once
// Four floats that the compiler keeps in one vector register where the target has one (SSE
// on x86-64), and as four plain floats elsewhere; the matrix-vector product in them that the
// transforms use; and a world box made of two of them, the form the physics keeps its boxes
// in. Each operation rounds lane by lane as the same float operation does, so the results
// are those of scalar code to the bit.

#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>

#ifdef __SSE__
#include <xmmintrin.h>
#endif

#include "platform/bounds.h"

namespace sky {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

inline Float4 Load4(const glm::vec4& v) {
  Float4 f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
// As std::min and std::max, lane by lane: `a` wins a tie.
inline Float4 Min4(Float4 a, Float4 b) { return b < a ? b : a; }
inline Float4 Max4(Float4 a, Float4 b) { return a < b ? b : a; }
// Whether the comparison holds in the first three lanes: on SSE, from the lanes' sign bits
// at once.
inline bool All3(Int4 holds) {
#ifdef __SSE__
  return (_mm_movemask_ps(reinterpret_cast<__m128>(holds)) & 7) == 7;
#else
  return (holds[0] & holds[1] & holds[2]) != 0;
#endif
}

// m * v, summed in the order glm's product sums it, so that it comes out the same to the bit.
inline glm::vec4 Transform(const glm::mat4& m, const glm::vec4& v) {
  const Float4 sum =
      ((Load4(m[0]) * v.x + Load4(m[1]) * v.y) + Load4(m[2]) * v.z) + Load4(m[3]) * v.w;
  glm::vec4 out;
  std::memcpy(&out, &sum, sizeof out);
  return out;
}

// Only the first three lanes mean anything; the fourth stays equal at both ends.
struct Box4 {
  Float4 min;
  Float4 max;

  // Touching faces count as overlapping, as in Bounds.
  bool Overlaps(const Box4& other) const { return All3((min <= other.max) & (other.min <= max)); }
  Bounds ToBounds() const { return {{min[0], min[1], min[2]}, {max[0], max[1], max[2]}}; }
};

}  // namespace sky
