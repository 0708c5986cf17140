#include "platform/sdl_gl/quad_batch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace sky {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in mat4 i_model;
layout(location = 5) in vec4 i_color;
layout(location = 6) in vec4 i_params;
uniform mat4 u_view_proj;
out vec2 v_uv;
flat out vec4 v_color;
flat out vec4 v_params;
void main() {
  gl_Position = u_view_proj * (i_model * vec4(a_corner, 0.0, 1.0));
  v_uv = a_corner + 0.5;
  v_color = i_color;
  v_params = i_params;
}
)";

// Shapes as signed distances (negative inside) over p in [-1, 1], smoothed over one pixel.
// Compiled twice: software GL runs both sides of a branch, so plain rectangles (texts,
// panels) get a program without the shapes.
constexpr const char* kFragmentShader = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
flat in vec4 v_color;
flat in vec4 v_params;
out vec4 o_color;

#if SHAPES
float Edge(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0); }

float Star(vec2 p) {
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= 1.0;
  vec2 ba = 0.45 * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, 1.0);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float Mask(int shape, vec2 p) {
  float r = length(p);
  if (shape == 1) return Edge(r - 1.0);
  if (shape == 2) return Edge(max(-1.0 - p.y, (2.0 * abs(p.x) + p.y - 1.0) * 0.4472136));
  if (shape == 3) return Edge((abs(p.x) + abs(p.y) - 1.0) * 0.7071068);
  if (shape == 4) return Edge(Star(p + vec2(0.0, 0.1)));
  if (shape == 5) {
    float core = pow(max(1.0 - r, 0.0), 1.6);
    float rays = pow(max(cos(atan(p.y, p.x) * 4.0), 0.0), 12.0) * max(1.0 - r, 0.0);
    return clamp(core + rays, 0.0, 1.0);
  }
  if (shape == 6) { float g = max(1.0 - r, 0.0); return g * g; }
  return 1.0;
}
#endif

bool Filled(float fill, int direction, vec2 uv, vec2 p) {
  if (fill >= 1.0) return true;
  if (direction == 0) return uv.x <= fill;
  if (direction == 1) return uv.x >= 1.0 - fill;
  if (direction == 2) return uv.y <= fill;
  if (direction == 3) return uv.y >= 1.0 - fill;
#if SHAPES
  return fract(atan(p.x, p.y) / 6.2831853 + 1.0) <= fill;  // clockwise from the top
#else
  return true;
#endif
}

void main() {
  vec2 p = v_uv * 2.0 - 1.0;
  if (!Filled(v_params.y, int(v_params.z + 0.5), v_uv, p)) discard;
  vec2 st = vec2(v_uv.x, v_params.w > 0.5 ? 1.0 - v_uv.y : v_uv.y);
  vec4 texel = texture(u_texture, st);
#if SHAPES
  float alpha = v_color.a * texel.a * Mask(int(v_params.x + 0.5), p);
#else
  float alpha = v_color.a * texel.a;
#endif
  if (alpha <= 0.0) discard;
  o_color = vec4(v_color.rgb * texel.rgb, alpha);
}
)";

std::string FragmentSource(bool shapes) {
  return std::string("#define SHAPES ") + (shapes ? "1" : "0") + "\n" + kFragmentShader;
}

// Rectangles, but for a radial fill, need no shape.
bool NeedsShapes(const Quad& quad) {
  return quad.shape != QuadShape::kRect ||
         (quad.fill < 1.0f && quad.fill_direction == FillDirection::kRadial);
}

constexpr GLuint kInstanceLocation = 1;
constexpr std::array<size_t, 6> kInstanceOffsets = {0, 16, 32, 48, 64, 80};

float FillCode(FillDirection direction) { return static_cast<float>(direction); }

}  // namespace

QuadShape ShapeOf(Sprite::Kind kind) {
  switch (kind) {
    case Sprite::Kind::kCircle:
      return QuadShape::kCircle;
    case Sprite::Kind::kSquare:
      return QuadShape::kRect;
    case Sprite::Kind::kTriangle:
      return QuadShape::kTriangle;
    case Sprite::Kind::kDiamond:
      return QuadShape::kDiamond;
    case Sprite::Kind::kStar:
      return QuadShape::kStar;
    case Sprite::Kind::kFlash:
      return QuadShape::kFlash;
  }
  return QuadShape::kRect;
}

glm::mat4 RectModel(glm::vec2 min, glm::vec2 max) {
  const glm::vec2 centre = (min + max) * 0.5f;
  const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f));
  return glm::scale(moved, glm::vec3(max - min, 1.0f));
}

QuadBatch::QuadBatch()
    : programs_{{{kVertexShader, FragmentSource(false).c_str()},
                 {kVertexShader, FragmentSource(true).c_str()}}},
      view_proj_{programs_[0].Uniform("u_view_proj"), programs_[1].Uniform("u_view_proj")} {
  static_assert(sizeof(Instance) == 96);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  constexpr std::array<float, 8> kCorners = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenBuffers(1, &corners_);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &instance_buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  for (GLuint a = 0; a < kInstanceOffsets.size(); ++a) {
    glEnableVertexAttribArray(kInstanceLocation + a);
    glVertexAttribDivisor(kInstanceLocation + a, 1);
  }
  PointInstances(0);
  glBindVertexArray(0);

  const uint32_t white = 0xffffffffu;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  for (const GlProgram& program : programs_) {
    program.Use();
    glUniform1i(program.Uniform("u_texture"), 0);
  }
}

QuadBatch::~QuadBatch() {
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &instance_buffer_);
  glDeleteBuffers(1, &corners_);
  glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::Add(const Quad& quad) {
  instances_.push_back({quad.model, quad.color,
                        glm::vec4(static_cast<float>(quad.shape), quad.fill,
                                  FillCode(quad.fill_direction), quad.flip_texture ? 1.0f : 0.0f)});
  runs_.push_back({quad.texture ? quad.texture : white_, NeedsShapes(quad)});
}

void QuadBatch::Upload() {
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  const size_t bytes = instances_.size() * sizeof(Instance);
  if (bytes > instance_capacity_) {
    instance_capacity_ = std::max(bytes, 2 * instance_capacity_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

void QuadBatch::Draw(const glm::mat4& view_proj, Blend blend) {
  draw_calls_ = 0;
  if (instances_.empty()) return;
  for (size_t i = 0; i < programs_.size(); ++i) {
    programs_[i].Use();
    glUniformMatrix4fv(view_proj_[i], 1, GL_FALSE, &view_proj[0][0]);
  }
  glEnable(GL_BLEND);
  if (blend == Blend::kAdd) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glBindVertexArray(vao_);
  Upload();
  glActiveTexture(GL_TEXTURE0);
  for (size_t first = 0; first < runs_.size();) {
    size_t last = first + 1;
    while (last < runs_.size() && runs_[last] == runs_[first]) ++last;
    programs_[runs_[first].shapes ? 1 : 0].Use();
    glBindTexture(GL_TEXTURE_2D, runs_[first].texture);
    PointInstances(first);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(last - first));
    ++draw_calls_;
    first = last;
  }
  glBindVertexArray(0);
  instances_.clear();
  runs_.clear();
}

void QuadBatch::PointInstances(size_t first) const {
  const size_t base = first * sizeof(Instance);
  for (GLuint a = 0; a < kInstanceOffsets.size(); ++a) {
    glVertexAttribPointer(kInstanceLocation + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + kInstanceOffsets[a]));
  }
}

}  // namespace sky
