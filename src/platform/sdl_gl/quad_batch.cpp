/*
 * Collects coloured, optionally textured quads and draws them in the order added, sharing draw
 * calls between neighbours. Add writes four corners per quad, each carrying all the quad's values,
 * and extends the last run or opens a new one when the program or texture has to change. Draw
 * uploads the corners, issues one indexed call per run and empties the batch, so a later Draw
 * needs new quads. The fragment shader decodes the numbers Add packs into a_params, so the two
 * must change together.
 */
#include "platform/sdl_gl/quad_batch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace sky {
namespace {

// Corners run from -0.5 to 0.5, so v_uv runs from 0 to 1. The flat outputs are the same at all
// four corners of a quad, so it does not matter which vertex supplies them.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in mat4 a_model;
layout(location = 5) in vec4 a_color;
layout(location = 6) in vec4 a_params;
layout(location = 7) in vec4 a_rect;
uniform mat4 u_view_proj;
out vec2 v_uv;
flat out vec4 v_color;
flat out vec4 v_params;
flat out vec4 v_rect;
void main() {
  gl_Position = u_view_proj * (a_model * vec4(a_corner, 0.0, 1.0));
  v_uv = a_corner + 0.5;
  v_color = a_color;
  v_params = a_params;
  v_rect = a_rect;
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
flat in vec4 v_rect;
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
  vec2 along = vec2(v_uv.x, v_params.w > 1.5 ? 1.0 - v_uv.y : v_uv.y);
  vec4 sampled = texture(u_texture, mix(v_rect.xy, v_rect.zw, along));
  vec4 texel = v_params.w > 0.5 ? sampled : vec4(1.0);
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
  // The program without shapes cannot measure an angle and would show a partial radial fill as
  // full.
  return quad.shape != QuadShape::kRect ||
         (quad.fill < 1.0f && quad.fill_direction == FillDirection::kRadial);
}

// The quad's values after the corner: the model matrix's columns, colour, params, rectangle.
constexpr GLuint kQuadLocation = 1;
constexpr size_t kQuadAttributes = 7;
constexpr std::array<glm::vec2, 4> kCorners = {
    {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}}};
// The two triangles of a quad, in the order software GL splits a strip of its corners.
constexpr std::array<uint32_t, 6> kQuadIndices = {0, 1, 2, 2, 1, 3};
// A busy frame's quads and stretches (every particle and a full interface), kept from the
// start so that play does not grow them.
constexpr size_t kQuads = 4096;
constexpr size_t kRuns = 256;

// Filled compares this number with 0 to 3 for the straight directions and takes anything else as
// radial, so the enum's order must match it.
float FillCode(FillDirection direction) { return static_cast<float>(direction); }

// The shader tests against 0.5 and 1.5: 0 ignores the texture, 1 uses it, 2 uses it upside down.
float TextureCode(const Quad& quad) {
  if (!quad.texture) return 0.0f;
  return quad.flip_texture ? 2.0f : 1.0f;
}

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

// The unit quad, scaled to the size and then moved to the middle: (10, 20) to (30, 60) gives size
// (20, 40) and centre (20, 40), so corner (-0.5, -0.5) lands on (10, 20).
glm::mat4 RectModel(glm::vec2 min, glm::vec2 max) {
  const glm::vec2 centre = (min + max) * 0.5f;
  const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f));
  return glm::scale(moved, glm::vec3(max - min, 1.0f));
}

// Program 0 is the plain one, program 1 has the shapes; Draw picks by that index. The source
// strings are temporaries that end with this initialiser, so GlProgram has to be done with them by
// then.
QuadBatch::QuadBatch()
    : programs_{{{kVertexShader, FragmentSource(false).c_str()},
                 {kVertexShader, FragmentSource(true).c_str()}}},
      view_proj_{programs_[0].Uniform("u_view_proj"), programs_[1].Uniform("u_view_proj")} {
  // 8 bytes of corner, 64 of matrix and three vec4s of 16, without padding: the attribute offsets
  // below count on it.
  static_assert(sizeof(Corner) == 120);
  corners_.reserve(4 * kQuads);
  runs_.reserve(kRuns);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertex_buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Corner), nullptr);
  for (GLuint a = 0; a < kQuadAttributes; ++a) {
    glEnableVertexAttribArray(kQuadLocation + a);
    // Each attribute is a vec4 of 16 bytes right after the one before: a = 0 to 3 are the matrix
    // columns, a = 4 the colour, 64 bytes past the model's start, then params and rectangle.
    glVertexAttribPointer(kQuadLocation + a, 4, GL_FLOAT, GL_FALSE, sizeof(Corner),
                          reinterpret_cast<const void*>(offsetof(Corner, model) + 16 * a));
  }
  glGenBuffers(1, &index_buffer_);
  // The vertex array records this binding, so Draw gets the indices back by binding vao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  Grow(kQuads);
  glBindVertexArray(0);

  // The shader samples the texture before deciding whether to use it, so runs without one get
  // something to sample: a single white texel.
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
  glDeleteBuffers(1, &index_buffer_);
  glDeleteBuffers(1, &vertex_buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::Add(const Quad& quad) {
  const glm::vec4 params(static_cast<float>(quad.shape), quad.fill, FillCode(quad.fill_direction),
                         TextureCode(quad));
  for (const glm::vec2& corner : kCorners) {
    corners_.push_back({corner, quad.model, quad.color, params, quad.rect});
  }
  const bool shapes = NeedsShapes(quad);
  const size_t index = corners_.size() / 4 - 1;
  // Only the last run can be extended: joining an earlier one would draw the quad beneath those
  // added in between.
  if (!runs_.empty()) {
    Run& run = runs_.back();
    const bool same_texture = !quad.texture || !run.texture || quad.texture == run.texture;
    // A text, small, draws the same through the shapes program: it joins the sprite it is
    // written on rather than costing a draw call of its own.
    const bool same_program = run.shapes == shapes || (run.shapes && quad.texture);
    if (same_program && same_texture) {
      ++run.count;
      // An untextured run takes the first texture that joins it; its earlier quads ignore the
      // texture, their code being 0.
      if (!run.texture) run.texture = quad.texture;
      return;
    }
  }
  runs_.push_back({index, 1, quad.texture, shapes});
}

// The buffers hold a busy frame from the start and grow to any busier one; the indices of
// every quad they can hold are written once then. Needs the vertex array and vertex buffer
// bound.
void QuadBatch::Grow(size_t quads) {
  // At least doubling: 5000 quads against room for 4096 give 8192, while 20000 give 20000.
  capacity_ = std::max(quads, 2 * capacity_);
  std::vector<uint32_t> indices;
  indices.reserve(capacity_ * kQuadIndices.size());
  for (uint32_t q = 0; q < capacity_; ++q) {
    // Quad 2 owns corners 8 to 11 and gets 8, 9, 10, 10, 9, 11.
    for (const uint32_t corner : kQuadIndices) indices.push_back(4 * q + corner);
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * 4 * sizeof(Corner)), nullptr,
               GL_STREAM_DRAW);
}

void QuadBatch::Upload() {
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  const size_t quads = corners_.size() / 4;
  if (quads > capacity_) Grow(quads);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(corners_.size() * sizeof(Corner)),
                  corners_.data());
}

void QuadBatch::Draw(const glm::mat4& view_proj, Blend blend) {
  draw_calls_ = 0;
  if (corners_.empty()) return;
  for (size_t i = 0; i < programs_.size(); ++i) {
    programs_[i].Use();
    // Uniforms belong to a program, and the runs may use either.
    glUniformMatrix4fv(view_proj_[i], 1, GL_FALSE, &view_proj[0][0]);
  }
  glEnable(GL_BLEND);
  if (blend == Blend::kAdd) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    // Alpha gets its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 x 0.5 =
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  // Has to come before Upload, which may call Grow, and that fills the index buffer of whichever
  // vertex array is bound.
  glBindVertexArray(vao_);
  Upload();
  glActiveTexture(GL_TEXTURE0);
  for (const Run& run : runs_) {
    programs_[run.shapes ? 1 : 0].Use();
    glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture : white_);
    // Runs count quads, GL counts indices: a run starting at quad 3 starts at index 18, byte 72.
    const size_t first_index = run.first * kQuadIndices.size();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * kQuadIndices.size()),
                   GL_UNSIGNED_INT, reinterpret_cast<const void*>(first_index * sizeof(uint32_t)));
    ++draw_calls_;
  }
  glBindVertexArray(0);
  corners_.clear();
  runs_.clear();
}

}  // namespace sky
