#pragma once
// The game in a web page: the same world, scene and renderer as the desktop on a WebGL 2
// canvas, with the browser's backends (src/platform/web/) chosen here once.
//
// Each animation frame: the canvas follows its CSS size times the device pixel ratio; one
// world tick with the frame's real delta (Time caps it), or 1/60 s under the autoplay; the
// picture (drawn in the tick, or after it while an ad suspends the world); the preference
// store commits at the end of the tick. The keys play as on the desktop (browser_keys.h); a
// page that is hidden pauses the run (the browser stops its animation frames meanwhile), as
// a phone game pauses in the background.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay.h"
#include "app/game_world.h"
#include "app/key_controls.h"
#include "app/web/page_options.h"
#include "platform/ads/ad_network.h"
#include "platform/random.h"
#include "platform/scripted_pointer.h"
#include "platform/sdl_gl/gl_renderer.h"
#include "platform/web/browser_pointer.h"
#include "platform/web/console_log_sink.h"
#include "platform/web/fetch_http_client.h"
#include "platform/web/local_storage_store.h"
#include "platform/web/web_audio_output.h"
#include "platform/world.h"

namespace sky {

class WebGame {
 public:
  static constexpr const char* kCanvas = "#canvas";
  static constexpr const char* kFontPath = "/DejaVuSans.ttf";

  // Needs the page's WebGL 2 context current and the font in the file system.
  WebGame(const PageOptions& options, const std::string& record_server);
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // One animation frame; false once the frames asked for (frames=M) are done.
  bool Frame();
  // The state as the desktop's --state writes it, byte for byte.
  std::string StateJson();
  // Where an input script's target ("lane 2", "button StartGame") is on the screen now, in
  // canvas pixels from the bottom left, as JSON: {"x":..,"y":..} or {"missing":"why"}.
  std::string Locate(const std::string& target);
  const PageOptions& Options() const { return options_; }
  void OnHidden();
  // A key went down (KeyboardEvent.key); whether it is one of the game's.
  bool OnKey(const std::string& key);

 private:
  // The page's own services; the pointer, the ads and the sound come with the world.
  Services BaseServices(const std::string& record_server);
  void FollowCanvasSize();
  double NextDelta();

  PageOptions options_;
  ConsoleLogSink console_;
  SeededRandom random_;
  std::unique_ptr<LocalStorageStore> prefs_;
  FetchHttpClient http_;
  std::unique_ptr<WebAudioOutput> audio_;
  AdNetwork ads_;
  BrowserPointer browser_pointer_;
  ScriptedPointer scripted_pointer_;
  KeyControls keys_;  // the game's pointer: the device's (or the autoplay's) with the keys
  std::optional<Autoplayer> autoplayer_;
  GameWorld world_;
  GlRenderer renderer_;
  double last_ms_ = 0;
  bool resumed_ = true;  // the next delta starts afresh (first frame, or the page came back)
  int64_t frames_ = 0;
};

}  // namespace sky
