/*
 * Runs the playback in a window, one pass of the loop for each picture. HandleEvents() turns keys
 * into paused_, quit_ and a count in steps_, which Run() spends in the same pass.
 */
#include "app/replay_window.h"

#include <SDL.h>

#include "platform/sdl_gl/gl_renderer.h"
#include "platform/sdl_gl/sdl_window.h"
#include "platform/world.h"

namespace sky {
namespace {

constexpr int kSkipFrames = 600;  // ten seconds at 60 frames a second

}  // namespace

void ReplayWindow::Run() {
  renderer_.SetMark("replay");
  bool playing = true;
  while (playing && !quit_) {
    const uint64_t start = SDL_GetPerformanceCounter();
    HandleEvents();
    // Running, a pass plays one frame plus the steps asked for, so the up arrow makes it 601;
    // paused, it plays the steps alone, often 0.
    const int frames = paused_ ? steps_ : steps_ + 1;
    steps_ = 0;
    const int64_t drawn = renderer_.FramesDrawn();
    playing = Play(frames);
    // Swapping needs a fresh picture even when no frame was drawn, as while paused.
    if (renderer_.FramesDrawn() == drawn || frames == 0) renderer_.Draw(world_);
    window_.Swap();
    // The recorded pace: the frame stays up as long as it took when it was played.
    const double wait = (paused_ ? 0.02 : world_.GetTime().unscaled_delta_time) -
                        static_cast<double>(SDL_GetPerformanceCounter() - start) /
                            static_cast<double>(SDL_GetPerformanceFrequency());
    // A frame of 0.0167 s whose work took 0.004 s leaves 0.0127 s, cut to 12 ms. Paused, a pass
    // lasts about 20 ms.
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
  }
}

void ReplayWindow::HandleEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) quit_ = true;
    if (event.type != SDL_KEYDOWN) continue;
    switch (event.key.keysym.sym) {
      case SDLK_SPACE:
        // Key repeats are ignored here, or holding the space bar would flip the pause on and off;
        // the arrows do count repeats.
        if (!event.key.repeat) paused_ = !paused_;
        break;
      case SDLK_RIGHT:
        paused_ = true;
        ++steps_;
        break;
      case SDLK_UP:
        steps_ += kSkipFrames;
        break;
      default:
        break;
    }
  }
}

bool ReplayWindow::Play(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (!playback_.PlayFrame(world_)) return false;
  }
  return true;
}

}  // namespace sky
