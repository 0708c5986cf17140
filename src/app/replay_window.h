#pragma once
// --replay FILE with a window: the session plays back at its recorded pace, each frame
// shown for the real time it took, with a small "replay" mark. Space pauses and resumes;
// the right arrow steps one frame (and pauses); the up arrow skips ten seconds ahead.
// Closing the window stops the playback.

#include "app/replay_playback.h"

namespace sky {

class GlRenderer;
class SdlWindow;
class World;

class ReplayWindow {
 public:
  ReplayWindow(World& world, SdlWindow& window, GlRenderer& renderer, ReplayPlayback& playback)
      : world_(world), window_(window), renderer_(renderer), playback_(playback) {}

  // Until the replay is over or the window closes; throws ReplayError as the playback does.
  void Run();

 private:
  void HandleEvents();
  // False once the replay is over.
  bool Play(int frames);

  World& world_;
  SdlWindow& window_;
  GlRenderer& renderer_;
  ReplayPlayback& playback_;
  bool paused_ = false;
  bool quit_ = false;
  int steps_ = 0;  // frames asked for by the arrows
};

}  // namespace sky
