#pragma once
// The real scene played in the test's process through the desktop's input door: a scripted
// finger and the game keys, joined by KeyControls as the desktop joins the mouse and the
// keyboard, the house ads (closed only by the player), seeded random numbers, a store in
// memory and no record server.

#include <cstdint>
#include <glm/glm.hpp>

#include "app/game_world.h"
#include "app/key_controls.h"
#include "game/game_manager.h"
#include "menus/menu_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/no_server_http_client.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/scripted_pointer.h"
#include "platform/world.h"

namespace sky::test {

class KeyboardGame {
 public:
  static constexpr double kDt = 1.0 / 60.0;

  explicit KeyboardGame(uint64_t seed) : random_(seed) { keys_.Attach(world_); }

  // Loads the game from what the store holds now.
  void Launch() { world_.LoadSceneNow(0); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_.Tick(kDt);
  }
  // Presses a key and runs frames enough for the gesture it makes.
  void Key(GameKey key, int frames = 3) {
    keys_.Press(key);
    Step(frames);
  }
  // A finger's tap at a screen point, over two frames.
  void Tap(glm::vec2 at) {
    finger_.Press(at);
    Step();
    finger_.Release(at);
    Step();
  }

  World& GetWorld() { return world_; }
  KeyControls& Keys() { return keys_; }
  ScriptedPointer& Finger() { return finger_; }
  AdNetwork& Ads() { return ads_; }
  MemoryPreferenceStore& Prefs() { return prefs_; }
  // Null between a game's end and the next load.
  GameManager* Game() const { return GameManager::Instance(); }
  MenuManager* Menus() const { return Game() ? Game()->mManager : nullptr; }

 private:
  SeededRandom random_;
  MemoryPreferenceStore prefs_;
  NoServerHttpClient http_;
  AdNetwork ads_;
  ScriptedPointer finger_;
  KeyControls keys_{finger_, &ads_};
  GameWorld world_{Services{.random = &random_, .prefs = &prefs_, .http = &http_},
                   {.pointer = keys_, .ads = ads_}};
};

}  // namespace sky::test
