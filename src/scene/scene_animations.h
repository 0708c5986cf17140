#pragma once
// The scene's animation content: which clip each animator plays and the operations the
// clips call at their moments. Made once and shared by every load.

#include <glm/glm.hpp>

#include "platform/animator_controller.h"

namespace sky::scene {

struct SceneAnimations {
  // A gun's six lane moves, "state" from x 10 + to, from one rest position to the other.
  ControllerRef gun_move;
  // A gun's child 0: "state" 2 wobbles while the gun moves, 0 stands still.
  ControllerRef gun_body;
  // A sign's beam node: each time it is switched on, a ray down its lane.
  ControllerRef beam;
  // The rocket: each time it is switched on, a strike from below the floor onto its lane.
  ControllerRef rocket;
  // The upgrade panel's parent: "state" 1 slides the panel in, 0 out; in real time, so it
  // moves while the level-up has frozen play.
  ControllerRef upgrade_panel;
};

SceneAnimations MakeSceneAnimations();

// Seconds a gun takes to change lanes.
inline constexpr float kGunMoveSeconds = 0.3f;
// The beam's moments: the strike, then the end, when the sign leaves.
inline constexpr float kBeamStrikeSeconds = 0.3f;
inline constexpr float kBeamEndSeconds = 0.6f;
// The rocket's moments: the impact, then the end of the strike.
inline constexpr float kRocketImpactSeconds = 1.2f;
inline constexpr float kRocketEndSeconds = 2.5f;
// From the rocket's start to the gun it strikes, in the rocket's own space.
inline constexpr glm::vec3 kRocketImpactOffset{0.0f, 1.62f, -2.9f};
// The upgrade panel's local positions: shown, and out of sight below the screen.
inline constexpr glm::vec3 kUpgradePanelShown{0.0f, -100.0f, 0.0f};
inline constexpr glm::vec3 kUpgradePanelHidden{0.0f, -1100.0f, 0.0f};

// Child names the clips address.
inline constexpr const char* kBeamArmedName = "Armed";
inline constexpr const char* kBeamRayName = "Ray";
inline constexpr const char* kRocketBodyName = "Missile";
inline constexpr const char* kRocketTrailName = "Trail";
inline constexpr const char* kUpgradePanelName = "UpgradePanel";

}  // namespace sky::scene
