#pragma once
// The game as a headless run plays it, in process, for the benchmarks: the real scene with
// seeded random numbers, the SQLite store in a folder of its own, the house ads, no sound and
// no record server, the autoplay at the pointer. A saved level and tutorial pages already
// seen can be put in the store before the scene loads.

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "app/autoplay.h"
#include "app/game_world.h"
#include "game/game_manager.h"
#include "helpers/temp_dir.h"
#include "platform/ads/ad_network.h"
#include "platform/no_server_http_client.h"
#include "platform/random.h"
#include "platform/scripted_pointer.h"
#include "platform/sqlite/sqlite_preference_store.h"
#include "playfield/gun.h"

namespace sky::bench {

inline constexpr double kFrameStep = 1.0 / 60.0;
// Every tutorial page seen: the pages that freeze the board would stall steady play.
inline constexpr int32_t kAllTutorialsSeen = 15;

struct HeadlessGame {
  explicit HeadlessGame(uint64_t seed, int32_t level = 0) : random(seed) {
    prefs->SetInt("Level", level);
    prefs->SetInt("TutoVars", kAllTutorialsSeen);
    world.LoadSceneNow(0);
    // The game manager is one per process: the scene's gives way to one still alive in
    // another world, and this game would then watch that one.
    const GameManager* gm = GameManager::Instance();
    if (!gm || &gm->GetWorld() != &world) {
      throw std::logic_error("another headless game is still alive");
    }
  }

  // The autoplay's touch, then the world's tick.
  void Frame() {
    player.BeforeFrame(world);
    world.Tick(kFrameStep);
  }

  // Plays until both guns stand on the floor (the second joins at level 10), at most
  // `frames` frames; false if they never did.
  bool PlayUntilBothGuns(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      const GameManager* gm = GameManager::Instance();
      if (gm && gm->guns[0]->GetNode().ActiveInHierarchy() &&
          gm->guns[1]->GetNode().ActiveInHierarchy()) {
        return true;
      }
    }
    return false;
  }

  SeededRandom random;
  test::TempDir data;
  std::unique_ptr<SqlitePreferenceStore> prefs =
      SqlitePreferenceStore::Open(data.path() / "prefs.db");
  ScriptedPointer pointer;
  AdNetwork ads;
  NoServerHttpClient http;
  GameWorld world{Services{.random = &random, .prefs = prefs.get(), .http = &http},
                  {.pointer = pointer, .ads = ads}};
  Autoplayer player{pointer, &ads};
};

}  // namespace sky::bench
