#pragma once
// What the app tells the scene when it registers it.

namespace sky {

struct SceneOptions {
  // Shows the debug panel with the tuning controls; a shipping build leaves it hidden.
  bool debug_controls = false;
  // Starts play at once instead of at the main menu: the scene a restart loads.
  bool play_at_once = false;
};

}  // namespace sky
