/*
 * Runs the game inside a browser page by tying the world to the canvas, the keyboard and the
 * page's clock. The constructor wires the services, input and renderer together and loads the
 * first scene; after that the browser drives everything through Frame, OnKey and OnHidden. Frame
 * sizes the screen, lets the autoplayer act, ticks the world and makes sure a picture was drawn.
 * OnHidden and NextDelta share resumed_, which keeps time spent away out of the game.
 */
#include "app/web/web_game.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/button_shortcuts.h"
#include "app/input_script.h"
#include "app/script_targets.h"
#include "app/state_dump.h"
#include "app/web/browser_keys.h"
#include "platform/log.h"
#include "platform/web/browser_device_id.h"
#include "scene/button_operations.h"

namespace sky {
namespace {

constexpr double kAutoplayStep = 1.0 / 60.0;

// clang-format off
EM_JS(double, js_device_pixel_ratio, (), {
  return window.devicePixelRatio || 1;
});

// The page hides its loading indicator and the measurements read the time.
EM_JS(void, js_first_frame, (double milliseconds), {
  Module.firstFrameAt = milliseconds;
  window.dispatchEvent(new Event("skylanes-first-frame"));
});
// For the page's measurements (?test): the milliseconds one frame's tick and drawing took.
EM_JS(void, js_frame_work, (double milliseconds), {
  (Module.frameWork || (Module.frameWork = [])).push(milliseconds);
});
// clang-format on

uint64_t SeedOf(const PageOptions& options) {
  if (options.seed) return *options.seed;
  // Without a given seed the clock's tick count serves, so runs differ; "seed=N" makes the numbers
  // repeatable.
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

AdSettings AdSettingsOf(const PageOptions& options) {
  AdSettings settings;
  settings.enabled = options.ads;
  return settings;
}

}  // namespace

// Members are built in the order the class declares them, not the order written here. keys_ takes
// references to a pointer source and to ads_, and world_ takes keys_, so those must stay declared
// before their users.
WebGame::WebGame(const PageOptions& options, const std::string& record_server)
    : options_(options),
      random_(SeedOf(options)),
      prefs_(LocalStorageStore::Open()),
      audio_(WebAudioOutput::Open()),
      ads_(AdSettingsOf(options)),
      browser_pointer_(kCanvas),
      keys_(options.autoplay ? static_cast<PointerSource&>(scripted_pointer_) : browser_pointer_,
            &ads_),
      world_(BaseServices(record_server), {.pointer = keys_,
                                           .ads = ads_,
                                           .audio = audio_.get(),
                                           .debug_controls = options.debug_controls}),
      renderer_(kFontPath) {
  keys_.Attach(world_);
  if (options_.autoplay) autoplayer_.emplace(scripted_pointer_, &ads_);
  world_.AddSystem(Stage::kRender, &renderer_);
  // The screen gets its real size before the scene loads, so loading does not run with a size the
  // canvas does not have.
  FollowCanvasSize();
  world_.LoadSceneNow(0);
}

Services WebGame::BaseServices(const std::string& record_server) {
  Services services;
  services.record_server_url = record_server;
  services.random = &random_;
  services.prefs = prefs_.get();
  services.http = &http_;
  services.device_id = BrowserDeviceId();
  return services;
}

bool WebGame::Frame() {
  const double start = emscripten_get_now();
  FollowCanvasSize();
  if (autoplayer_) autoplayer_->BeforeFrame(world_);
  // The renderer is also a system of the world's render stage. If its count is unchanged after the
  // tick, that stage did not draw, and the explicit Draw fills in; otherwise the frame would be
  // drawn twice.
  const int64_t drawn = renderer_.FramesDrawn();
  world_.Tick(NextDelta());
  if (renderer_.FramesDrawn() == drawn) renderer_.Draw(world_);
  if (options_.test) js_frame_work(emscripten_get_now() - start);
  if (++frames_ == 1) {
    const double now = emscripten_get_now();
    js_first_frame(now);
    Log::Write("web: first frame on screen " + std::to_string(std::lround(now)) +
               " ms after navigation");
  }
  // frames_ has already been raised for this frame: with frames=3 the third call compares 3 < 3
  // and returns false. Without a limit this is true on each call.
  return !options_.frames || frames_ < *options_.frames;
}

std::string WebGame::StateJson() { return StateText(DumpState(world_)); }

std::string WebGame::Locate(const std::string& target) {
  nlohmann::ordered_json place;
  try {
    // Wrapping the target as a one-step script reuses the script parser, so "lane 2" becomes "0
    // tap lane 2". The step is only read for its target; no tap is performed. A parse error ends
    // up under "missing", like a target that cannot be found.
    const InputScript script = ParseInputScript("0 tap " + target, scene::kButtonOperations);
    const TargetPoint found = LocateTarget(world_, script.steps.front().target);
    if (found.point) {
      place["x"] = found.point->x;
      place["y"] = found.point->y;
    } else {
      place["missing"] = found.missing;
    }
  } catch (const InputScriptError& e) {
    place["missing"] = e.what();
  }
  return place.dump();
}

void WebGame::OnHidden() {
  browser_pointer_.Cancel();
  ClickShownButton(world_, "PauseGame");
  // Makes the next delta 0; otherwise it would span the whole time the page was hidden.
  resumed_ = true;
}

bool WebGame::OnKey(const std::string& key) {
  // The result tells the page's handler whether to suppress the browser's default action, so
  // unknown keys must return false.
  const std::optional<GameKey> game_key = BrowserKey(key);
  if (game_key) keys_.Press(*game_key);
  return game_key.has_value();
}

void WebGame::FollowCanvasSize() {
  double css_width = 0, css_height = 0;
  emscripten_get_element_css_size(kCanvas, &css_width, &css_height);
  const double ratio = js_device_pixel_ratio();
  // CSS pixels become device pixels: 360 at a ratio of 1.5 gives 540. A collapsed canvas measures
  // 0 and is raised to 1, so neither side of the screen is ever 0.
  const int width = std::max(1, static_cast<int>(std::lround(css_width * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(css_height * ratio)));
  int canvas_width = 0, canvas_height = 0;
  emscripten_get_canvas_element_size(kCanvas, &canvas_width, &canvas_height);
  // Setting a canvas's size clears it and reallocates its buffer even when the numbers are the
  // same, so it happens only on a change.
  if (canvas_width != width || canvas_height != height) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
  }
  Screen& screen = world_.GetScreen();
  screen.width = width;
  screen.height = height;
}

double WebGame::NextDelta() {
  const double now = emscripten_get_now();
  // Milliseconds to seconds: from 1000 to 1016 gives 0.016. last_ms_ starts at 0, so the first
  // frame relies on resumed_ being true to avoid counting from the clock's origin.
  const double delta = resumed_ ? 0.0 : (now - last_ms_) / 1000.0;
  last_ms_ = now;
  resumed_ = false;
  return autoplayer_ ? kAutoplayStep : delta;
}

}  // namespace sky
