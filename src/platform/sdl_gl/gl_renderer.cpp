/*
 * Draws a frame in two passes that share one quad batch and one text cache: the scene in world
 * space with depth testing, then the interface in pixels. Painters fill the batches and the
 * renderer decides when each is drawn and with which blending. The order of the draws matters,
 * because blended surfaces need what lies behind them to be in the framebuffer already.
 */
#include "platform/sdl_gl/gl_renderer.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/ads/ad_network.h"
#include "platform/camera.h"
#include "platform/sdl_gl/ad_overlay_painter.h"
#include "platform/sdl_gl/screen_text.h"

namespace sky {
namespace {

// Towards the light: from above, a little from the right and from the viewer.
const glm::vec3 kLight = glm::normalize(glm::vec3(0.35f, 0.85f, 0.45f));
constexpr glm::vec4 kMarkColor{1.0f, 0.35f, 0.3f, 0.9f};

}  // namespace

GlRenderer::GlRenderer(const std::string& font_path) : texts_(font_path) {}

void GlRenderer::Draw(World& world) {
  const Screen& screen = world.GetScreen();
  glViewport(0, 0, screen.width, screen.height);
  // glClear leaves the depth buffer untouched while depth writes are off.
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw_calls_ = 0;
  DrawScene(world);
  DrawInterface(world);
  texts_.EndFrame();
  ++frames_;
}

void GlRenderer::DrawScene(World& world) {
  const Camera* camera = world.MainCamera();
  const Time& time = world.GetTime();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (camera) {
    meshes_.Clear();
    scene_.Paint(world, *camera, meshes_, quads_, particles_, texts_);
  }
  // Particles move once per world frame, however often that frame is drawn.
  if (time.frame_count != advanced_frame_) {
    particles_.Advance(time.delta_time);
    advanced_frame_ = time.frame_count;
  }
  if (!camera) {
    sky_.Draw();
    ++draw_calls_;
    return;
  }
  const glm::mat4 view_proj = camera->ProjectionMatrix() * camera->ViewMatrix();
  meshes_.DrawOpaque(view_proj, kLight);
  sky_.Draw();
  ++draw_calls_;
  meshes_.DrawSeeThrough();
  // Sprites and particles are still tested against the depth of the opaque meshes, but do not
  // write depth and so cannot cut holes into one another.
  glDepthMask(GL_FALSE);
  quads_.Draw(view_proj, Blend::kAlpha);
  // The mesh count restarts in DrawOpaque and goes on through DrawSeeThrough, so it is read after
  // both.
  draw_calls_ += meshes_.DrawCalls() + quads_.DrawCalls();
  // Particles enter the batch after the sprites are drawn, since they need additive blending and a
  // Draw call takes a single mode.
  particles_.Emit(quads_, glm::inverse(camera->ViewMatrix()));
  quads_.Draw(view_proj, Blend::kAdd);
  draw_calls_ += quads_.DrawCalls();
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

void GlRenderer::DrawInterface(World& world) {
  const Screen& screen = world.GetScreen();
  // One unit is one pixel, with the origin at the bottom left.
  const glm::mat4 pixels =
      glm::ortho(0.0f, static_cast<float>(screen.width), 0.0f, static_cast<float>(screen.height));
  interface_.Paint(world, quads_, texts_);
  if (const AdNetwork* ads = world.GetServices().ads) {
    PaintAdOverlay(ads->Overlay(), screen, quads_, texts_);
  }
  // Painted last to lie above the ad as well.
  if (!mark_.empty()) PaintMark(screen);
  quads_.Draw(pixels, Blend::kAlpha);
  draw_calls_ += quads_.DrawCalls();
}

void GlRenderer::PaintMark(const Screen& screen) {
  const glm::vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
  const float unit = std::min(size.x, size.y);
  // On a 1000 by 600 screen the margin is 18 pixels and the box runs from (742, 546) to (982,
  // 582).
  const glm::vec2 max = size - glm::vec2(0.03f * unit);
  PaintScreenText(quads_, texts_, {mark_, 0.04f * unit, TextAlignment::kRight, kMarkColor},
                  max - glm::vec2(0.4f * unit, 0.06f * unit), max);
}

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottom_up(row * static_cast<size_t>(height));
  // Rows come without padding, as the size of `row` assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  std::vector<uint8_t> top_down(bottom_up.size());
  for (int y = 0; y < height; ++y) {
    // GL returns the bottom row first, so with a height of 3 output row 0 is copied from row 2.
    std::memcpy(&top_down[static_cast<size_t>(y) * row],
                &bottom_up[static_cast<size_t>(height - 1 - y) * row], row);
  }
  return top_down;
}

}  // namespace sky
