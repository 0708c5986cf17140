#include "platform/web/browser_pointer.h"

#include <emscripten/html5.h>

namespace sky {
namespace {

constexpr unsigned short kLeftButton = 0;

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
  auto& pointer = *static_cast<BrowserPointer*>(user);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    pointer.Move(event->targetX, event->targetY);
    return EM_FALSE;
  }
  if (event->button != kLeftButton || pointer.finger) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) pointer.Down(event->targetX, event->targetY);
  // Up is heard on the whole page, so that a drag that leaves the canvas still ends; it ends
  // where the pointer last was over the canvas.
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) pointer.Cancel();
  return EM_TRUE;
}

// The first finger down drives the pointer until it lifts; the page takes no default action
// (no scrolling, zooming or made-up mouse events).
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
  auto& pointer = *static_cast<BrowserPointer*>(user);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !pointer.finger) {
      pointer.finger = touch.identifier;
      pointer.Down(touch.targetX, touch.targetY);
    } else if (pointer.finger == touch.identifier) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        pointer.Move(touch.targetX, touch.targetY);
      } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        pointer.finger.reset();
        pointer.Up(touch.targetX, touch.targetY);
      }
    }
  }
  return EM_TRUE;
}

}  // namespace

BrowserPointer::BrowserPointer(const char* canvas) : canvas_(canvas) { Listen(true); }

BrowserPointer::~BrowserPointer() { Listen(false); }

void BrowserPointer::Listen(bool on) {
  void* const self = on ? this : nullptr;
  const em_mouse_callback_func mouse = on ? OnMouse : nullptr;
  const em_touch_callback_func touch = on ? OnTouch : nullptr;
  emscripten_set_mousedown_callback(canvas_, self, EM_TRUE, mouse);
  emscripten_set_mousemove_callback(canvas_, self, EM_TRUE, mouse);
  // Released anywhere: a drag may end outside the canvas.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, mouse);
  emscripten_set_touchstart_callback(canvas_, self, EM_TRUE, touch);
  emscripten_set_touchmove_callback(canvas_, self, EM_TRUE, touch);
  emscripten_set_touchend_callback(canvas_, self, EM_TRUE, touch);
  emscripten_set_touchcancel_callback(canvas_, self, EM_TRUE, touch);
}

glm::vec2 BrowserPointer::ToCanvas(long css_x, long css_y) const {
  double css_width = 1, css_height = 1;
  int width = 1, height = 1;
  emscripten_get_element_css_size(canvas_, &css_width, &css_height);
  emscripten_get_canvas_element_size(canvas_, &width, &height);
  if (css_width <= 0 || css_height <= 0) return {0.0f, 0.0f};
  // The centre of the CSS pixel, in canvas pixels from the bottom left.
  const double x = (static_cast<double>(css_x) + 0.5) * width / css_width;
  const double y = height - (static_cast<double>(css_y) + 0.5) * height / css_height;
  return {static_cast<float>(x), static_cast<float>(y)};
}

void BrowserPointer::Down(long css_x, long css_y) { latch_.Press(ToCanvas(css_x, css_y)); }
void BrowserPointer::Move(long css_x, long css_y) { latch_.Move(ToCanvas(css_x, css_y)); }
void BrowserPointer::Up(long css_x, long css_y) { latch_.Release(ToCanvas(css_x, css_y)); }

void BrowserPointer::Cancel() {
  finger.reset();
  latch_.Release(latch_.Position());
}

PointerState BrowserPointer::Latch() { return latch_.Latch(); }

}  // namespace sky
