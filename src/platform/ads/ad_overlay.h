#pragma once
// What the renderer draws of the interstitial on screen; the ad network owns the state.

#include <glm/glm.hpp>
#include <string_view>

namespace sky {

// Screen pixels, origin at the bottom left.
struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

struct AdOverlay {
  bool visible = false;          // a full-screen interstitial covers the game
  bool close_available = false;  // its close control is shown and can be tapped
  std::string_view ad_unit_id;   // which ad is on screen, for as long as it is (no copy)
  int impression = 0;            // 1 for the first interstitial shown, then counting up
  ScreenRect close_control;      // where the close control sits
};

}  // namespace sky
