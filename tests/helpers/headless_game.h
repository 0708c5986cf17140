#pragma once
// The game as `skylanes --headless --seed N` plays it with `--input SCRIPT` or with
// `--autoplay`, in the test's own process so that a test can look into the world between
// frames: the real scene, the player on a scripted pointer, the house ads, seeded random
// numbers, and the store and HTTP client that the test hands in. A script must close the
// ads itself ("on ad tap button CloseAd"), as the autoplay does, so that no runner setting
// is needed to match the executable frame for frame.

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "app/autoplay.h"
#include "app/game_world.h"
#include "app/input_script.h"
#include "app/script_player.h"
#include "platform/ads/ad_network.h"
#include "platform/http_client.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/scripted_pointer.h"
#include "scene/button_operations.h"

namespace sky::test {

// Who plays: the autoplay, or else an input script.
struct Autoplay {};

class HeadlessGame {
 public:
  static constexpr double kDt = 1.0 / 60.0;

  HeadlessGame(std::string_view script, uint64_t seed, PreferenceStore& prefs, HttpClient& http,
               std::string record_server_url = {})
      : HeadlessGame(seed, prefs, http, std::move(record_server_url)) {
    script_.emplace(Parse(script), pointer_, &ads_);
  }
  HeadlessGame(Autoplay, uint64_t seed, PreferenceStore& prefs, HttpClient& http,
               std::string record_server_url = {})
      : HeadlessGame(seed, prefs, http, std::move(record_server_url)) {
    autoplay_.emplace(pointer_, &ads_);
  }

  void Frame() {
    if (script_) script_->BeforeFrame(world_, frame_);
    if (autoplay_) autoplay_->BeforeFrame(world_);
    ++frame_;
    const auto start = std::chrono::steady_clock::now();
    world_.Tick(kDt);
    last_tick_ = std::chrono::steady_clock::now() - start;
    if (script_) script_->AfterFrame();
  }

  World& GetWorld() { return world_; }
  int64_t FrameCount() const { return frame_; }
  // The wall time the world took for the last frame.
  std::chrono::nanoseconds LastTick() const { return last_tick_; }

 private:
  HeadlessGame(uint64_t seed, PreferenceStore& prefs, HttpClient& http,
               std::string record_server_url)
      : random_(seed),
        world_(Services{.random = &random_,
                        .prefs = &prefs,
                        .http = &http,
                        .record_server_url = std::move(record_server_url)},
               {.pointer = pointer_, .ads = ads_}) {
    world_.LoadSceneNow(0);
  }

  static InputScript Parse(std::string_view text) {
    InputScript script = ParseInputScript(text, scene::kButtonOperations);
    if (!ScriptPlayer::ClosesAds(script)) throw std::invalid_argument("the script must close ads");
    return script;
  }

  SeededRandom random_;
  AdNetwork ads_;  // outlives the world it serves
  ScriptedPointer pointer_;
  GameWorld world_;
  std::optional<ScriptPlayer> script_;
  std::optional<Autoplayer> autoplay_;
  int64_t frame_ = 0;
  std::chrono::nanoseconds last_tick_{0};
};

}  // namespace sky::test
