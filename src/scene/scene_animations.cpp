/*
 * Builds the five animator controllers out of keyframed clips written in code. A helper fills a
 * clip, with tracks for positions or for switching children on and off and events that name
 * operations, and then freezes it behind a shared pointer to const. Controllers pick a clip by an
 * integer state, by the node being switched on, or, for the upgrade panel, by both. Operations and
 * child paths are plain strings, so the compiler does not notice when one is renamed on one side
 * only.
 */
#include "scene/scene_animations.h"

#include <memory>
#include <string>

#include "scene/scene_geometry.h"

namespace sky::scene {
namespace {

constexpr float kWobbleSeconds = 0.15f;
constexpr glm::vec3 kWobbleLift{0.0f, 0.12f, 0.0f};
constexpr float kRaySeconds = 0.1f;  // the ray shows a moment after the beam switches on
constexpr float kUpgradeSlideSeconds = 0.35f;
constexpr int kGunMovingState = 2;
constexpr int kRestState = 0;
constexpr int kUpgradeShownState = 1;
constexpr int kUpgradeHiddenState = 0;

// Takes the clip by value and moves it into a const object, so a clip must be complete before it
// gets here.
ClipRef Share(AnimationClip clip) { return std::make_shared<const AnimationClip>(std::move(clip)); }

ClipRef GunMove(int from, int to) {
  AnimationClip clip;
  clip.name = "GunMove" + std::to_string(from) + std::to_string(to);
  clip.length = kGunMoveSeconds;
  // The keys are rest positions, not offsets: a move from 1 to 3 goes from entry 0 to entry 2. The
  // last key, the clip's length and the closing event share one constant, so a change of speed
  // keeps them together.
  clip.positions = {{"", {{0.0f, kGunRest[from - 1]}, {kGunMoveSeconds, kGunRest[to - 1]}}}};
  clip.events = {{0.0f, "applyroottrue"}, {kGunMoveSeconds, "EndAnimations"}};
  return Share(std::move(clip));
}

ControllerRef GunMoveController() {
  AnimatorController controller;
  for (int from = 1; from <= kLaneCount; ++from) {
    for (int to = 1; to <= kLaneCount; ++to) {
      // With three lanes the keys are 12, 13, 21, 23, 31 and 32. Staying put has no clip, so 22 is
      // absent. The code stays unambiguous only while lane numbers have a single digit.
      if (from != to) controller.clips[from * 10 + to] = GunMove(from, to);
    }
  }
  return std::make_shared<const AnimatorController>(std::move(controller));
}

ControllerRef GunBodyController() {
  AnimationClip wobble;
  wobble.name = "GunWobble";
  wobble.length = kWobbleSeconds;
  wobble.loop = true;
  // Up by 0.12 at 0.075 s and back at 0.15 s. The first and last keys are equal, so the loop
  // repeats without a jump.
  wobble.positions = {{"",
                       {{0.0f, glm::vec3(0.0f)},
                        {kWobbleSeconds * 0.5f, kWobbleLift},
                        {kWobbleSeconds, glm::vec3(0.0f)}}}};
  AnimationClip rest;
  rest.name = "GunRest";
  // A pose rather than a movement: its one key holds the body at zero, where the wobble begins and
  // ends.
  rest.length = 0.0f;
  rest.positions = {{"", {{0.0f, glm::vec3(0.0f)}}}};
  AnimatorController controller;
  controller.clips[kGunMovingState] = Share(std::move(wobble));
  controller.clips[kRestState] = Share(std::move(rest));
  return std::make_shared<const AnimatorController>(std::move(controller));
}

// The armed marker goes out as the beam fires: a sign fires once.
ControllerRef BeamController() {
  AnimationClip clip;
  clip.name = "BeamStrike";
  clip.length = kBeamEndSeconds;
  // The ray is keyed off at 0 as well as at the end, so each strike starts without it, even if an
  // earlier one was cut short. It shows from 0.1 to 0.6 s, and the strike at 0.3 s falls within
  // that.
  clip.actives = {{kBeamArmedName, {{0.0f, false}}},
                  {kBeamRayName, {{0.0f, false}, {kRaySeconds, true}, {kBeamEndSeconds, false}}}};
  clip.events = {{kBeamStrikeSeconds, "beamShot"}, {kBeamEndSeconds, "beamDisable"}};
  AnimatorController controller;
  controller.on_enable = Share(std::move(clip));
  return std::make_shared<const AnimatorController>(std::move(controller));
}

ControllerRef RocketController() {
  AnimationClip clip;
  clip.name = "RocketStrike";
  clip.length = kRocketEndSeconds;
  // Missile and trail get copies of one track, which keeps them in step. They are moved as
  // children; the rocket's node itself stays at its start, so the offset counts from there.
  const PositionTrack flight{
      "", {{0.0f, glm::vec3(0.0f)}, {kRocketImpactSeconds, kRocketImpactOffset}}};
  PositionTrack body = flight;
  body.path = kRocketBodyName;
  PositionTrack trail = flight;
  trail.path = kRocketTrailName;
  clip.positions = {body, trail};
  // The flight is over at 1.2 s, but the clip runs on to 2.5 s, which leaves 1.3 s for the
  // aftermath before the closing event.
  clip.events = {{0.0f, "RocketSoundOn"},
                 {kRocketImpactSeconds, "DisableChildrens"},
                 {kRocketImpactSeconds, "ActiveDesObj"},
                 {kRocketEndSeconds, "DisableThis"}};
  AnimatorController controller;
  controller.on_enable = Share(std::move(clip));
  return std::make_shared<const AnimatorController>(std::move(controller));
}

// Equal ends and zero seconds turn the slide into a fixed pose, which is how the hidden start
// below is made.
ClipRef UpgradeSlide(std::string name, glm::vec3 from, glm::vec3 to, float seconds) {
  AnimationClip clip;
  clip.name = std::move(name);
  clip.length = seconds;
  clip.positions = {{kUpgradePanelName, {{0.0f, from}, {seconds, to}}}};
  return Share(std::move(clip));
}

ControllerRef UpgradePanelController() {
  AnimatorController controller;
  controller.time_mode = AnimatorTimeMode::kRealtime;
  // The two slides mirror each other: 1000 units up in 0.35 s, and the same way back.
  controller.clips[kUpgradeShownState] =
      UpgradeSlide("UpgradeIn", kUpgradePanelHidden, kUpgradePanelShown, kUpgradeSlideSeconds);
  controller.clips[kUpgradeHiddenState] =
      UpgradeSlide("UpgradeOut", kUpgradePanelShown, kUpgradePanelHidden, kUpgradeSlideSeconds);
  // A scene load starts with the panel out of sight, not sliding out.
  controller.on_enable =
      UpgradeSlide("UpgradeHidden", kUpgradePanelHidden, kUpgradePanelHidden, 0.0f);
  return std::make_shared<const AnimatorController>(std::move(controller));
}

}  // namespace

// The values are matched to the struct's fields by position. All five have the same type, so a
// swapped pair would still compile and give nodes the wrong animations.
SceneAnimations MakeSceneAnimations() {
  return {GunMoveController(), GunBodyController(), BeamController(), RocketController(),
          UpgradePanelController()};
}

}  // namespace sky::scene
