#pragma once
// The world of a live headless run, with everything it plays in: the session (data folder,
// log, saved progress, the replay it records), the house ads and the scripted pointer behind
// the input door, and the game's world with its first scene loaded. The headless runner
// plays in it, and so does the benchmark of its frames.

#include <memory>

#include "app/game_world.h"
#include "app/input_door.h"
#include "app/options.h"
#include "app/session.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/ad_settings.h"
#include "platform/scripted_pointer.h"
#include "platform/world.h"

namespace sky {

class HeadlessWorld {
 public:
  // Null, with the reason printed, when the session cannot open.
  static std::unique_ptr<HeadlessWorld> Open(const Options& options, const AdSettings& ads);
  HeadlessWorld(const HeadlessWorld&) = delete;
  HeadlessWorld& operator=(const HeadlessWorld&) = delete;

  World& GetWorld() { return world_; }
  InputDoor& Door() { return door_; }
  ScriptedPointer& Pointer() { return pointer_; }
  AdNetwork& Ads() { return ads_; }

  // One frame at `dt`: the pointer as the player or script left it, then the tick.
  void Tick(double dt) { door_.Tick(world_, dt, pointer_.Latch(), world_.GetScreen()); }

 private:
  HeadlessWorld(std::unique_ptr<Session> session, const Options& options, const AdSettings& ads);

  // In this order: the world goes first, the session that saves its progress last.
  std::unique_ptr<Session> session_;
  AdNetwork ads_;
  ScriptedPointer pointer_;
  InputDoor door_;
  GameWorld world_;
};

}  // namespace sky
