#pragma once
// Draws the world with OpenGL 3.3 core into the current context's default framebuffer: the
// 3D scene through the main camera (opaque meshes, the sky behind them, see-through meshes,
// sprites and 3D texts from the farthest, particles), then the interface of every canvas,
// then the ad overlay on top.
// Everything is found by walking the world, so it draws any scene. As the world's render
// system (Stage::kRender) it draws each frame in step 9; a frame the world did not render
// (suspended behind an ad) is drawn by calling Draw after the tick.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl_gl/interface_painter.h"
#include "platform/sdl_gl/mesh_batch.h"
#include "platform/sdl_gl/particle_field.h"
#include "platform/sdl_gl/quad_batch.h"
#include "platform/sdl_gl/scene_painter.h"
#include "platform/sdl_gl/sky_backdrop.h"
#include "platform/sdl_gl/text_cache.h"
#include "platform/world.h"

namespace sky {

class GlRenderer final : public FrameSystem {
 public:
  // Needs a current GL 3.3 core context; a std::runtime_error when a shader fails.
  explicit GlRenderer(const std::string& font_path = kDefaultFontPath);

  void Step(World& world) override { Draw(world); }
  // A small text drawn over everything at the top right (a replay's "replay" mark).
  void SetMark(std::string mark) { mark_ = std::move(mark); }
  void Draw(World& world);
  int64_t FramesDrawn() const { return frames_; }
  int DrawCalls() const { return draw_calls_; }
  const ParticleField& Particles() const { return particles_; }

  // The framebuffer's pixels as RGBA bytes, top row first.
  std::vector<uint8_t> ReadPixels(int width, int height) const;

 private:
  void DrawScene(World& world);
  void DrawInterface(World& world);
  void PaintMark(const Screen& screen);

  SkyBackdrop sky_;
  MeshBatch meshes_;
  QuadBatch quads_;
  TextCache texts_;
  ParticleField particles_;
  ScenePainter scene_;
  InterfacePainter interface_;
  std::string mark_;
  int64_t frames_ = 0;
  int64_t advanced_frame_ = -1;  // the world frame the particles last moved in
  int draw_calls_ = 0;
};

}  // namespace sky
