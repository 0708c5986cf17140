#pragma once
// A world drawn by the GL renderer into SDL's offscreen window (no X server needed). Tests
// skip when no GL 3.3 context can be made here.

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/scripted_pointer.h"
#include "platform/sdl_gl/gl_renderer.h"
#include "platform/sdl_gl/sdl_window.h"
#include "platform/world.h"

namespace sky::test {

// A frame read back, addressed like screen points: pixels from the bottom left.
class Frame {
 public:
  Frame(int width, int height, std::vector<uint8_t> top_down)
      : width_(width), height_(height), rgba_(std::move(top_down)) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  glm::ivec4 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) +
                      static_cast<size_t>(x)) *
                     4;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]};
  }
  // How many pixels of the rectangle [min, max) pass the test.
  template <class Test>
  int Count(glm::ivec2 min, glm::ivec2 max, Test test) const {
    int count = 0;
    for (int y = std::max(min.y, 0); y < std::min(max.y, height_); ++y) {
      for (int x = std::max(min.x, 0); x < std::min(max.x, width_); ++x) count += test(At(x, y));
    }
    return count;
  }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> rgba_;
};

inline bool IsWhite(glm::ivec4 p) { return p.r > 200 && p.g > 200 && p.b > 200; }
inline bool IsRed(glm::ivec4 p) { return p.r > 150 && p.g < 80 && p.b < 80; }

// Mesa's software driver leaves a few bytes behind when it is unloaded with the last
// window; kept loaded, they stay reachable and the leak checker of the sanitizer build
// looks at our code only.
inline void KeepGlDriverLoaded() {
  static void* const driver =
      dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
  (void)driver;
}

// SDL's offscreen window with the renderer as the world's render system. Unavailable (with
// the reason) where no GL 3.3 context can be made.
class OffscreenView {
 public:
  OffscreenView(World& world, int width, int height) : world_(world) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    KeepGlDriverLoaded();
    window_ = SdlWindow::Open({width, height}, error_);
    if (!window_) return;
    renderer_ = std::make_unique<GlRenderer>();
    world.AddSystem(Stage::kRender, renderer_.get());
    world.GetScreen() = {width, height};
  }
  ~OffscreenView() {
    if (renderer_) world_.RemoveSystem(Stage::kRender, renderer_.get());
  }
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;

  bool Available() const { return renderer_ != nullptr; }
  const std::string& Error() const { return error_; }
  GlRenderer& Renderer() { return *renderer_; }

  // Ticks the world as the desktop loop does, each tick drawn, and reads the last frame back.
  Frame Draw(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) {
      const int64_t drawn = renderer_->FramesDrawn();
      world_.Tick(1.0 / 60.0);
      if (renderer_->FramesDrawn() == drawn) renderer_->Draw(world_);
    }
    return Read();
  }
  // Draws the world as it stands, without a tick.
  Frame Redraw() {
    renderer_->Draw(world_);
    return Read();
  }

 private:
  Frame Read() const {
    const Screen& screen = world_.GetScreen();
    return {screen.width, screen.height, renderer_->ReadPixels(screen.width, screen.height)};
  }

  World& world_;
  std::string error_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
};

// How many pixels of the rectangle [min, max) differ between two frames of one size.
inline int Changed(const Frame& a, const Frame& b, glm::ivec2 min, glm::ivec2 max) {
  int count = 0;
  for (int y = std::max(min.y, 0); y < std::min(max.y, a.Height()); ++y) {
    for (int x = std::max(min.x, 0); x < std::min(max.x, a.Width()); ++x) {
      count += a.At(x, y) != b.At(x, y);
    }
  }
  return count;
}

class OffscreenGlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;

  OffscreenGlTest() { world.AddSystem(Stage::kAds, &ads); }
  void SetUp() override {
    if (!view.Available()) GTEST_SKIP() << "no GL 3.3 context here: " << view.Error();
  }

  void Resize(int width, int height) { world.GetScreen() = {width, height}; }
  Frame Draw(int ticks = 1) { return view.Draw(ticks); }

  SeededRandom random{1};
  MemoryPreferenceStore prefs;
  ScriptedPointer pointer;
  AdNetwork ads;
  World world{Services{&random, &prefs, &pointer, &ads}};
  OffscreenView view{world, kWidth, kHeight};
};

}  // namespace sky::test
