// Sky Lanes in a web page: reads the page's address, makes the canvas's WebGL 2 context and
// runs the game on the browser's animation frames.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/web/page_options.h"
#include "app/web/web_game.h"
#include "platform/log.h"

namespace {

// The browser calls back into the game from its event loop; the game lives as long as the page.
std::unique_ptr<sky::WebGame> g_game;

// clang-format off
EM_JS(char*, js_location_search, (), {
  return allocateUTF8(window.location.search);
});

EM_JS(char*, js_location_origin, (), {
  return allocateUTF8(window.location.origin + "/");
});

// The state of a finished autoplay, for the page's measurements.
EM_JS(void, js_publish_state, (const char* json), {
  window.skylanesFinalState = UTF8ToString(json);
  window.dispatchEvent(new Event("skylanes-finished"));
});
// clang-format on

std::string TakeString(char* text) {
  std::string copy = text ? text : "";
  std::free(text);
  return copy;
}

void Frame() {
  try {
    if (g_game->Frame()) return;
    emscripten_cancel_main_loop();
    js_publish_state(g_game->StateJson().c_str());
  } catch (const std::exception& e) {
    sky::Log::Write(std::string("web: ") + e.what());
  }
}

// The game's keys take no default action of the browser's (Tab, Space and the arrows would
// move the focus or scroll).
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void*) {
  if (event->repeat || event->ctrlKey || event->altKey || event->metaKey) return EM_FALSE;
  return g_game->OnKey(event->key) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (event->hidden) g_game->OnHidden();
  return EM_FALSE;
}

bool MakeContext() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_FALSE;  // as on the desktop; multisampling on the CPU costs 4x
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(sky::WebGame::kCanvas, &attributes);
  return context > 0 && emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace

// The page's test hook (?test): the state as the desktop's --state writes it, or null.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skylanes_state() {
  static std::string state;
  if (!g_game || !g_game->Options().test) return nullptr;
  state = g_game->StateJson();
  return state.c_str();
}

// The page's test hook (?test): where a script target is on the screen (WebGame::Locate), or
// null.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skylanes_locate(const char* target) {
  static std::string place;
  if (!g_game || !g_game->Options().test) return nullptr;
  place = g_game->Locate(target);
  return place.c_str();
}

int main() {
  const sky::PageOptions options = sky::ParsePageOptions(TakeString(js_location_search()));
  if (!MakeContext()) {
    std::fprintf(stderr, "skylanes: this browser gives no WebGL 2 context\n");
    return 1;
  }
  try {
    g_game = std::make_unique<sky::WebGame>(options, TakeString(js_location_origin()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skylanes: %s\n", e.what());
    return 1;
  }
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
