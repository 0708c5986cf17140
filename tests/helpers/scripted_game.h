#pragma once
// The game as `skylanes --headless --input SCRIPT --seed N` plays it, in the test's own
// process so that a test can look into the world between frames: the real scene, the script
// played through a scripted pointer, the house ads, seeded random numbers, and the store and
// HTTP client the test hands in. The script must close the ads itself ("on ad tap button
// CloseAd"), so that no runner setting is needed to match the binary frame for frame.

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "app/input_script.h"
#include "app/script_player.h"
#include "platform/ads/ad_network.h"
#include "platform/http_client.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/scripted_pointer.h"
#include "platform/world.h"
#include "scene/button_operations.h"
#include "scene/scenes.h"

namespace sky::test {

class ScriptedGame {
 public:
  static constexpr double kDt = 1.0 / 60.0;

  ScriptedGame(std::string_view script, uint64_t seed, PreferenceStore& prefs, HttpClient& http)
      : random_(seed),
        world_(Services{.random = &random_,
                        .prefs = &prefs,
                        .pointer = &pointer_,
                        .ads = &ads_,
                        .http = &http}),
        player_(Parse(script), pointer_, &ads_) {
    RegisterScenes(world_);
    world_.LoadSceneNow(0);
  }

  void Frame() {
    player_.BeforeFrame(world_, frame_++);
    world_.Tick(kDt);
    player_.AfterFrame();
  }

  World& GetWorld() { return world_; }
  int64_t FrameCount() const { return frame_; }

 private:
  static InputScript Parse(std::string_view text) {
    InputScript script = ParseInputScript(text, scene::kButtonOperations);
    if (!ScriptPlayer::ClosesAds(script)) throw std::invalid_argument("the script must close ads");
    return script;
  }

  SeededRandom random_;
  AdNetwork ads_;  // outlives the world it serves
  ScriptedPointer pointer_;
  World world_;
  ScriptPlayer player_;
  int64_t frame_ = 0;
};

}  // namespace sky::test
