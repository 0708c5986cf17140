#pragma once
// The screen the world is seen on, in pixels. The runner owns its size (a window, or a
// fixed size when headless); the camera and the interface layout follow it. `full_screen`
// is the game's wish, which a window follows and a headless run only keeps.

namespace sky {

struct Screen {
  int width = 720;
  int height = 1280;
  bool full_screen = false;
};

}  // namespace sky
