/*
 * Simulates bursts of glowing particles in one fixed array, whose first live_ entries are the
 * living ones. Observe notices a system starting to play and has Burst append entries; Advance
 * ages and moves them and closes the gaps; Emit turns the survivors into quads. Observe also marks
 * its emitter as seen and Advance uses up that mark, so a system stays remembered only while it is
 * observed again before each Advance.
 */
#include "platform/sdl_gl/particle_field.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/sdl_gl/quad_batch.h"

namespace sky {
namespace {

constexpr float kSpeed = 2.6f;    // node scales per second
constexpr float kSize = 0.22f;    // node scales
constexpr float kGravity = 9.0f;  // node scales per second squared
// Rate of exponential slowing per second: without gravity, one second leaves exp(-1.8), about 17%,
// of the speed.
constexpr float kDrag = 1.8f;

float ScaleOf(const glm::mat4& m) {
  return (glm::length(glm::vec3(m[0])) + glm::length(glm::vec3(m[1])) +
          glm::length(glm::vec3(m[2]))) /
         3.0f;
}

// Far more particle systems than a scene shows at once.
constexpr size_t kEmitters = 256;

}  // namespace

ParticleField::ParticleField() { emitters_.reserve(kEmitters); }

// A xorshift step; the seed must not be zero, since it would then stay zero. The 24 bits kept fit
// a float exactly, so the result never rounds up to 1.
float ParticleField::Unit() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleField::Observe(ParticleSystem& system, const glm::mat4& local_to_world) {
  auto found = std::find_if(emitters_.begin(), emitters_.end(),
                            [&](const Emitter& e) { return e.system.Get() == &system; });
  if (found == emitters_.end()) found = emitters_.insert(emitters_.end(), Emitter{&system});
  found->seen = true;
  const bool playing = system.IsPlaying();
  // Only the change from stopped to playing throws a burst; a new emitter counts as stopped, so a
  // system already playing when first observed bursts at once.
  if (playing && !found->playing) {
    const Material* material = system.material.get();
    const glm::vec4 color =
        material ? material->color + glm::vec4(material->emission, 0.0f) : glm::vec4(1.0f);
    Burst(color, local_to_world);
  }
  found->playing = playing;
}

void ParticleField::Burst(const glm::vec4& color, const glm::mat4& local_to_world) {
  const float scale = ScaleOf(local_to_world);
  const glm::vec3 origin(local_to_world[3]);
  // A full pool cuts the burst short: with 2040 live, only 8 of the 28 appear.
  for (int i = 0; i < kBurst && live_ < kCapacity; ++i) {
    // Directions spread evenly over the sphere, speeds from half to full.
    const float z = 2.0f * Unit() - 1.0f;
    const float a = glm::two_pi<float>() * Unit();
    const float r = std::sqrt(1.0f - z * z);
    const glm::vec3 direction(r * std::cos(a), r * std::sin(a), z);
    const float speed = kSpeed * scale * (0.5f + 0.5f * Unit());
    particles_[static_cast<size_t>(live_++)] = {origin,
                                                direction * speed,
                                                glm::min(color, 1.0f),
                                                kSize * scale * (0.6f + 0.8f * Unit()),
                                                kGravity * scale,
                                                0.0f,
                                                0.45f + 0.45f * Unit()};
  }
}

void ParticleField::Advance(float dt) {
  std::erase_if(emitters_, [](Emitter& e) {
    const bool gone = !e.seen || !e.system;
    e.seen = false;
    return gone;
  });
  const float drag = std::exp(-kDrag * dt);
  for (int i = 0; i < live_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.life) {
      // The last live particle fills the gap and i stays, so that the moved one gets its own step
      // too.
      p = particles_[static_cast<size_t>(--live_)];
      continue;
    }
    p.velocity = p.velocity * drag - glm::vec3(0.0f, p.fall * dt, 0.0f);
    p.position += p.velocity * dt;
    ++i;
  }
}

void ParticleField::Emit(QuadBatch& batch, const glm::mat4& camera_to_world) const {
  const glm::vec3 right(camera_to_world[0]);
  const glm::vec3 up(camera_to_world[1]);
  const glm::vec3 back(camera_to_world[2]);
  for (int i = 0; i < live_; ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    const float t = p.age / p.life;
    const float size = p.size * (1.0f - 0.5f * t);
    Quad quad;
    // The corners lie at z = 0, so the back axis only completes the matrix.
    quad.model = glm::mat4(glm::vec4(right * size, 0.0f), glm::vec4(up * size, 0.0f),
                           glm::vec4(back, 0.0f), glm::vec4(p.position, 1.0f));
    quad.color = glm::vec4(glm::vec3(p.color), p.color.a * (1.0f - t));
    quad.shape = QuadShape::kGlow;
    batch.Add(quad);
  }
}

}  // namespace sky
