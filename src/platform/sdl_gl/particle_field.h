#pragma once
// The particles of the world's particle systems, simulated by the renderer: each play of a
// system (visuals.h) throws a burst from its node that flies out, falls a little and fades,
// on the world's scaled clock, so a frozen game freezes its effects too. The particles keep
// flying after their system stops or its node goes away. A fixed pool: nothing is allocated
// once the systems in play have been seen.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/handle.h"
#include "platform/visuals.h"

namespace sky {

class QuadBatch;

class ParticleField {
 public:
  static constexpr int kBurst = 28;
  static constexpr int kCapacity = 2048;

  ParticleField();

  // For each active, enabled system of the frame, before Advance.
  void Observe(ParticleSystem& system, const glm::mat4& local_to_world);
  // Moves the particles on by `dt` scaled seconds and forgets systems not observed since the
  // last Advance.
  void Advance(float dt);
  // Adds the live particles as quads facing the camera.
  void Emit(QuadBatch& batch, const glm::mat4& camera_to_world) const;
  int LiveCount() const { return live_; }

 private:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec4 color;
    float size;
    float fall;  // downward acceleration
    float age;
    float life;
  };
  struct Emitter {
    Weak<ParticleSystem> system;
    bool playing = false;
    bool seen = false;
  };

  void Burst(const glm::vec4& color, const glm::mat4& local_to_world);
  float Unit();  // a pseudo-random number in [0, 1); never the world's random source

  std::array<Particle, kCapacity> particles_{};
  int live_ = 0;
  std::vector<Emitter> emitters_;
  uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace sky
