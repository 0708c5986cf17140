#pragma once
// Draws flat quads: sprites, 3D texts, particles, the interface and the ad overlay. Each quad
// has a model matrix over the unit square centred on the origin, a colour, a shape cut out in
// the fragment shader (so sprites need no textures), an optional texture rectangle (text) and
// a fill amount. Quads draw in the order they were added, one draw call for each stretch that
// needs the same program (shapes or plain rectangles) and texture; untextured quads go with
// any texture, and texts also go with shapes. Each quad's values are written to its four corners,
// so that a stretch is one plain indexed draw: software GL (llvmpipe) runs an instanced draw once
// per instance, with an allocation each time. Storage is reused from frame to frame.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/graphic.h"
#include "platform/sdl_gl/gl_api.h"
#include "platform/sdl_gl/gl_program.h"

namespace sky {

enum class QuadShape : uint8_t { kRect, kCircle, kTriangle, kDiamond, kStar, kFlash, kGlow };

QuadShape ShapeOf(Sprite::Kind kind);

struct Quad {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  QuadShape shape = QuadShape::kRect;
  GLuint texture = 0;                      // 0: none (white)
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // the picture in the texture: min s, t; max s, t
  bool flip_texture = false;               // textures whose first row is the top of the picture
  float fill = 1.0f;
  FillDirection fill_direction = FillDirection::kLeftToRight;
};

enum class Blend : uint8_t { kAlpha, kAdd };

// The model matrix of an upright rectangle, in whatever units the batch is drawn in.
glm::mat4 RectModel(glm::vec2 min, glm::vec2 max);

class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  void Add(const Quad& quad);
  // Draws what was added since the last Draw, then forgets it.
  void Draw(const glm::mat4& view_proj, Blend blend);
  int DrawCalls() const { return draw_calls_; }

 private:
  struct Corner {
    glm::vec2 corner;
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 params;  // shape, fill amount, fill direction, texture (0 none, 1, 2 flipped)
    glm::vec4 rect;
  };

  // A stretch of quads drawn in one call.
  struct Run {
    size_t first;
    size_t count;
    GLuint texture;  // 0: untextured quads only
    bool shapes;
  };

  void Upload();
  void Grow(size_t quads);

  std::array<GlProgram, 2> programs_;  // plain rectangles; all shapes
  std::array<GLint, 2> view_proj_;
  GLuint vao_ = 0;
  GLuint vertex_buffer_ = 0;
  GLuint index_buffer_ = 0;
  size_t capacity_ = 0;  // quads the buffers hold
  GLuint white_ = 0;
  std::vector<Corner> corners_;
  std::vector<Run> runs_;
  int draw_calls_ = 0;
};

}  // namespace sky
