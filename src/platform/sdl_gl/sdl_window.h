#pragma once
// The desktop window: SDL2 video, a resizable, high-DPI aware window with the game's title
// and icon and its OpenGL 3.3 core context, with vsync asked for. Owns SDL's video
// subsystem while it lives.

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Window;

namespace sky {

struct WindowSpec {
  int width = 720;  // in the window system's units; shrunk to fit the display, keeping shape
  int height = 1280;
  bool fullscreen = false;
  std::optional<glm::ivec2> position = std::nullopt;  // the top-left corner; none: centred
  std::string title = "Sky Lanes";
};

class SdlWindow {
 public:
  // Null, with the reason in `error`, when SDL has no video or no GL 3.3 core context.
  static std::unique_ptr<SdlWindow> Open(const WindowSpec& spec, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // In the window system's units: where mouse positions are given.
  glm::ivec2 WindowSize() const;
  // In pixels: what GL draws; larger than the window on high-DPI screens.
  glm::ivec2 DrawableSize() const;
  // The top-left corner on the desktop.
  glm::ivec2 Position() const;
  bool IsFullscreen() const;
  void SetFullscreen(bool fullscreen);
  void Swap();
  // The display's refresh rate, 60 when it does not say.
  int RefreshRate() const;

 private:
  SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}

  SDL_Window* window_;
  void* context_;  // SDL_GLContext
};

// Whether SDL's video driver shows nothing on a screen (its offscreen and dummy drivers, which
// SDL falls back to when there is no display).
bool IsOffscreenDriver(std::string_view driver);

}  // namespace sky
