#include "platform/sdl_gl/window_icon.h"

#include <cmath>
#include <glm/glm.hpp>

namespace sky {
namespace {

const glm::vec3 kSkyTop{0.05f, 0.08f, 0.22f};
const glm::vec3 kSkyBottom{0.14f, 0.36f, 0.72f};
const glm::vec3 kLane{0.85f, 0.92f, 1.0f};
const glm::vec3 kSign{1.0f, 0.82f, 0.2f};
constexpr float kCorner = 0.18f;  // rounded corners, of the side
constexpr float kLaneWidth = 0.035f;
constexpr float kSignHalf = 0.16f;

// Inside the rounded square of side 1.
bool Inside(glm::vec2 p) {
  const glm::vec2 q = glm::max(glm::abs(p - 0.5f) - (0.5f - kCorner), 0.0f);
  return glm::length(q) <= kCorner;
}

// The lanes run from the bottom towards a vanishing point above the square.
bool OnLane(glm::vec2 p) {
  const float spread = 0.42f * (1.0f - p.y) + 0.06f;
  for (float lane : {-1.0f, 0.0f, 1.0f}) {
    if (std::abs(p.x - (0.5f + lane * spread)) < kLaneWidth * (1.2f - p.y)) return true;
  }
  return false;
}

bool OnSign(glm::vec2 p) {
  const glm::vec2 d = glm::abs(p - glm::vec2(0.5f, 0.38f));
  return d.x < kSignHalf && d.y < kSignHalf * 0.7f;
}

glm::vec4 PixelAt(glm::vec2 p) {
  if (!Inside(p)) return glm::vec4(0.0f);
  if (OnSign(p)) return {kSign, 1.0f};
  if (OnLane(p)) return {kLane, 1.0f};
  return {glm::mix(kSkyBottom, kSkyTop, p.y), 1.0f};
}

}  // namespace

std::vector<uint8_t> WindowIconPixels(int size) {
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      // y up from the bottom, at the pixel's centre.
      const glm::vec2 p{(static_cast<float>(column) + 0.5f) / static_cast<float>(size),
                        1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(size)};
      const glm::vec4 colour = PixelAt(p);
      for (int channel = 0; channel < 4; ++channel) {
        pixels.push_back(static_cast<uint8_t>(std::lround(colour[channel] * 255.0f)));
      }
    }
  }
  return pixels;
}

}  // namespace sky
