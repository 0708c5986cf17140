#pragma once
// The command-line options of the desktop window.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace sky {

struct WindowOptions {
  int width = 720;  // portrait, like the phone the game was made for
  int height = 1280;
  bool size_given = false;  // --size: else the window opens where and as large as it was left
  bool fullscreen = false;
  bool mute = false;       // no sound at all this session
  std::string screenshot;  // write the last frame here as PNG, then exit
  int max_fps = 0;         // at most this many frames a second; 0: the display's rate
};

// "WxH" with both sides whole numbers from 1 to 16384, or nothing.
std::optional<glm::ivec2> ParseWindowSize(std::string_view text);

void AddWindowOptions(CLI::App& app, WindowOptions& options);

}  // namespace sky
