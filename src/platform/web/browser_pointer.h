#pragma once
// The primary pointer in the browser: the left mouse button, or the first finger to touch the
// canvas (later fingers are ignored until it lifts). Positions are canvas pixels with the
// origin at the bottom left, so they follow the device pixel ratio the canvas is sized with.
// The page's touch events are not turned into mouse events (their default is prevented), so a
// tap counts once.

#include <optional>

#include "platform/pointer.h"
#include "platform/pointer_latch.h"

namespace sky {

class BrowserPointer final : public PointerSource {
 public:
  // Listens on the canvas with this CSS selector ("#canvas").
  explicit BrowserPointer(const char* canvas);
  ~BrowserPointer() override;
  BrowserPointer(const BrowserPointer&) = delete;
  BrowserPointer& operator=(const BrowserPointer&) = delete;

  // Lets go of a held pointer where it is (the page was hidden mid-drag).
  void Cancel();
  PointerState Latch() override;

  // From the event handlers: a position in CSS pixels from the canvas's top left.
  void Down(long css_x, long css_y);
  void Move(long css_x, long css_y);
  void Up(long css_x, long css_y);
  // The finger that drives the pointer, while one does.
  std::optional<long> finger;

 private:
  // Sets the canvas's mouse and touch handlers to this pointer's, or takes them away.
  void Listen(bool on);
  glm::vec2 ToCanvas(long css_x, long css_y) const;

  const char* canvas_;
  PointerLatch latch_;
};

}  // namespace sky
