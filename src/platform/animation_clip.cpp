/*
 * Samples a track by binary search for the first key later than the given time, then blends from
 * the key before it or holds that key's value. The search relies on keys in time order.
 */
#include "platform/animation_clip.h"

#include <algorithm>

namespace sky {
namespace {

// The first key after `time`.
template <class Key>
auto KeyAfter(const std::vector<Key>& keys, float time) {
  return std::upper_bound(keys.begin(), keys.end(), time,
                          [](float t, const Key& key) { return t < key.time; });
}

}  // namespace

glm::vec3 SamplePosition(const PositionTrack& track, float time) {
  const auto& keys = track.keys;
  const auto after = KeyAfter(keys, time);
  if (after == keys.begin()) return keys.front().position;
  if (after == keys.end()) return keys.back().position;
  const PositionKey& a = *(after - 1);
  // Keys at 1 and 3 sampled at 1.5 give f = 0.25. The divisor stays above zero even with duplicate
  // key times, because a is at or before the time and the next key strictly after it.
  const float f = (time - a.time) / (after->time - a.time);
  return glm::mix(a.position, after->position, f);
}

bool SampleActive(const ActiveTrack& track, float time) {
  const auto& keys = track.keys;
  const auto after = KeyAfter(keys, time);
  return after == keys.begin() ? keys.front().active : (after - 1)->active;
}

}  // namespace sky
