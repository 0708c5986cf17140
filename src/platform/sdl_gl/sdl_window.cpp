/*
 * Starts SDL's video, then the window, then its GL context, and the destructor takes them down in
 * reverse. When a step fails, Open undoes the earlier ones, so an SdlWindow exists only with both
 * handles valid. Sizes, position and refresh rate are asked of SDL at each call, not stored, so
 * they follow resizing and moves between displays.
 */
#include "platform/sdl_gl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/sdl_gl/window_icon.h"

namespace sky {
namespace {

// SDL reads these attributes when it creates the window and the context, so Open calls this before
// both.
void AskForContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// A window taller than the display would hide the bottom of the board: keep the shape,
// shrink it to fit. Offscreen windows have no display to fit.
glm::ivec2 FitToDisplay(glm::ivec2 size) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || IsOffscreenDriver(driver)) return size;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return size;
  // The 1.0 keeps small windows from growing. With 1920 by 1080 usable, 720 by 1280 is scaled by
  // 0.84375 to 607 by 1080.
  const double scale = std::min(
      {1.0, static_cast<double>(usable.w) / size.x, static_cast<double>(usable.h) / size.y});
  return {std::max(1, static_cast<int>(size.x * scale)),
          std::max(1, static_cast<int>(size.y * scale))};
}

constexpr int kIconSize = 64;

void SetIcon(SDL_Window* window) {
  // The surface borrows these pixels without copying, so the vector must outlive it; each row is
  // 64 * 4 = 256 bytes.
  std::vector<uint8_t> pixels = WindowIconPixels(kIconSize);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32,
                                                         kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// A remembered corner only while it is still on a display (a monitor may have gone).
int PlaceOf(const std::optional<glm::ivec2>& position, glm::ivec2 size, bool horizontal) {
  // Open asks once for each axis with the same position and size, so the corner is either kept
  // whole or centred both ways. Any overlap with a display is enough to keep it.
  if (!position) return SDL_WINDOWPOS_CENTERED;
  const SDL_Rect window{position->x, position->y, size.x, size.y};
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds;
    SDL_Rect overlap;
    if (SDL_GetDisplayBounds(display, &bounds) == 0 &&
        SDL_IntersectRect(&window, &bounds, &overlap)) {
      return horizontal ? position->x : position->y;
    }
  }
  return SDL_WINDOWPOS_CENTERED;
}

}  // namespace

bool IsOffscreenDriver(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSpec& spec, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  AskForContext();
  const glm::ivec2 size = FitToDisplay({spec.width, spec.height});
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (spec.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(spec.title.c_str(), PlaceOf(spec.position, size, true),
                                        PlaceOf(spec.position, size, false), size.x, size.y, flags);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  // A null context stands for either failure. The reason is copied before the cleanup calls, which
  // could replace SDL's error text.
  if (!context) {
    error = SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The result is not checked, so a driver that refuses vsync does not stop the window from
  // opening.
  SDL_GL_SetSwapInterval(1);
  SetIcon(window);
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::WindowSize() const {
  glm::ivec2 size;
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 SdlWindow::DrawableSize() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 SdlWindow::Position() const {
  glm::ivec2 position;
  SDL_GetWindowPosition(window_, &position.x, &position.y);
  return position;
}

bool SdlWindow::IsFullscreen() const {
  // The desktop flag includes SDL's plain fullscreen bit, so both kinds of fullscreen count.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

int SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
    return 60;
  }
  return mode.refresh_rate;
}

}  // namespace sky
