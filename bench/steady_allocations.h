#pragma once
// Counts the heap allocations of steady frames of the game scene. Left out are only two
// frames of each new scene (after a run's reset), for what the game's rules make anew
// there: the frame that loads it builds the scene's nodes, and the next one starts them,
// which posts the record (the request's records) and asks for an interstitial (the ad and
// its events). Everything else, the answer to the post and the loaded ad included, must find
// its room already there, kept by the engine across the load.

#include <cstdint>

#include "allocation_counter.h"
#include "game/game_manager.h"
#include "platform/handle.h"

namespace sky::bench {

class SteadyAllocations {
 public:
  static constexpr int kSceneLoadAndStartFrames = 2;

  // Runs one frame, `frame()`, and counts what it allocated unless it loaded or started a
  // new scene.
  template <class Frame>
  void Count(Frame frame) {
    const int64_t at = AllocationCount();
    const int64_t gl_at = GlAllocationCount();
    frame();
    const int64_t made = AllocationCount() - at;
    const int64_t gl_made = GlAllocationCount() - gl_at;
    // A new scene's manager may take the old one's address: a checked reference tells.
    if (!scene_ || scene_.Get() != GameManager::Instance()) {
      scene_ = GameManager::Instance();
      scene_frames_ = 0;
      ++scene_loads_;
    }
    if (++scene_frames_ <= kSceneLoadAndStartFrames) return;
    allocations_ += made;
    gl_allocations_ += gl_made;
    ++frames_;
  }
  // Counts from now on in a new session, whose first scene has loaded and started.
  void NewSession() {
    scene_ = GameManager::Instance();
    scene_frames_ = kSceneLoadAndStartFrames;
  }

  int64_t Frames() const { return frames_; }
  int64_t Allocations() const { return allocations_; }
  // Of those, the GL driver's (allocation_counter.h), for frames that draw.
  int64_t GlAllocations() const { return gl_allocations_; }
  int64_t SceneLoads() const { return scene_loads_; }

 private:
  Weak<GameManager> scene_;
  int scene_frames_ = kSceneLoadAndStartFrames;
  int64_t frames_ = 0;
  int64_t allocations_ = 0;
  int64_t gl_allocations_ = 0;
  int64_t scene_loads_ = 0;
};

}  // namespace sky::bench
