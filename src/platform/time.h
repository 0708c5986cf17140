#pragma once
// The clocks of one frame. The engine latches them at the start of every frame, so every
// reader in that frame sees the same values; only `time_scale` may change mid-frame, and
// the change shows in the next frame's deltas.

#include <cstdint>

namespace sky {

struct Time {
  float delta_time = 0;                // scaled: unscaled_delta_time x time_scale at the latch
  float unscaled_delta_time = 0;       // the frame's real delta, capped at max_delta_time
  float time_scale = 1;                // the global freeze switch; 0 stops scaled time
  double time = 0;                     // scaled clock: sum of delta_time
  double unscaled_time = 0;            // sum of unscaled_delta_time
  double realtime = 0;                 // real seconds since start, uncapped
  int64_t frame_count = 0;             // frames started so far; the current frame's number
  float max_delta_time = 1.0f / 3.0f;  // a long stall must not teleport the board

  // Starts a new frame that took `real_dt` seconds.
  void Advance(double real_dt) {
    realtime += real_dt;
    float dt = static_cast<float>(real_dt);
    unscaled_delta_time = dt < max_delta_time ? dt : max_delta_time;
    delta_time = unscaled_delta_time * time_scale;
    time += delta_time;
    unscaled_time += unscaled_delta_time;
    ++frame_count;
  }
};

}  // namespace sky
