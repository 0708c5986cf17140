/*
 * Draws a gradient over the whole viewport from four vertices, without a vertex buffer.
 */
#include "platform/sdl_gl/sky_backdrop.h"

namespace sky {
namespace {

// Ids 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1); z equal to w puts them at depth 1.
constexpr const char* kVertexShader = R"(
out float v_height;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
  v_height = corner.y;
  gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
in float v_height;
out vec4 o_color;
void main() {
  o_color = vec4(mix(vec3(0.55, 0.72, 0.93), vec3(0.13, 0.20, 0.45), v_height), 1.0);
}
)";

}  // namespace

SkyBackdrop::SkyBackdrop() : program_(kVertexShader, kFragmentShader) {
  glGenVertexArrays(1, &vao_);
}

SkyBackdrop::~SkyBackdrop() { glDeleteVertexArrays(1, &vao_); }

void SkyBackdrop::Draw() const {
  program_.Use();
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  // Writes must come back on, since clearing the depth buffer obeys this mask too.
  glDepthMask(GL_TRUE);
}

}  // namespace sky
