#pragma once
// Animation content: a clip keys local positions and active flags of the animated node or
// of its descendants, and names operations to call at given moments. Scenes build clips in
// code; keys and events are listed in time order.

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace sky {

struct PositionKey {
  float time = 0;
  glm::vec3 position{0.0f};
};

struct ActiveKey {
  float time = 0;
  bool active = true;
};

// A target is addressed by a path of child names from the animated node ("Body/Flash");
// the empty path is the animated node itself.
struct PositionTrack {
  std::string path{};
  std::vector<PositionKey> keys{};
};

struct ActiveTrack {
  std::string path{};
  std::vector<ActiveKey> keys{};
};

struct AnimationEvent {
  float time = 0;
  std::string operation{};
};

struct AnimationClip {
  std::string name{};
  float length = 1;
  bool loop = false;
  std::vector<PositionTrack> positions{};
  std::vector<ActiveTrack> actives{};
  std::vector<AnimationEvent> events{};
};

// Both need a track with at least one key (animators skip empty tracks).
// Linear between keys; the first key before it, the last key after it.
glm::vec3 SamplePosition(const PositionTrack& track, float time);
// The last key at or before `time`; the first key before it.
bool SampleActive(const ActiveTrack& track, float time);

}  // namespace sky
