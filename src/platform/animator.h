#pragma once
// Plays a controller's clips on a node at frame step 8 (see world.h).
//
// - The integer parameter picks the clip. A change switches clips at the next animation
//   step, which starts the new clip at time 0 (setting the same value changes nothing).
// - Each time the node becomes active the animator starts over: the parameter is back at
//   0 and the controller's on-enable clip, or else the clip for 0, starts at time 0.
// - The step that starts a clip applies it at time 0; each later step advances it by the
//   frame's scaled or real delta, as the controller says, applies the keys and then fires
//   every event whose time was reached: once per pass, including events at 0 and at the
//   very end. A looping clip fires its events again on each pass; a one-shot clip applies
//   its last keys once when it ends and then leaves its targets alone.
// - Root motion: while `apply_root_motion` is false the clip does not write the position
//   of the animator's own node (the track with the empty path); tracks of its descendants
//   still apply.
// - An event calls the named operation on every component of the node that publishes it.
//   A handler may change the parameter, deactivate or destroy the node: the clip's events
//   still due in that step are then dropped. Root motion switched by a handler counts from
//   the next step's keys.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/animator_controller.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/world.h"

namespace sky {

class Node;

class Animator : public Component {
 public:
  // Room for the targets of a clip, made with the animator as the scene is built, so that
  // one first playing late in a scene takes no heap memory: the game's clips have at most
  // two tracks.
  static constexpr std::size_t kReservedTargets = 4;

  Animator();
  ~Animator() override;

  ControllerRef controller;
  bool apply_root_motion = true;

  // Unknown names are logged and ignored (reading one gives 0).
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // The clip now playing, or null.
  const AnimationClip* CurrentClip() const { return clip_.get(); }
  // Its next step may change what it animates although scaled time stands still.
  bool MovesInRealTime() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;
  enum class Restart : uint8_t { kNone, kEnabled, kParameter };

  bool Knows(std::string_view name) const;
  void Step();
  void Begin();
  void Advance(double dt);
  bool Apply(const AnimationClip& clip, uint32_t generation);
  bool Fire(const AnimationClip& clip, double from, bool from_included, double to,
            uint32_t generation);
  void Dispatch(const AnimationClip& clip, const AnimationEvent& event);
  bool Interrupted(uint32_t generation) const;
  void ResolveTargets(const AnimationClip& clip);

  int value_ = 0;
  Restart restart_ = Restart::kNone;
  ClipRef clip_;
  std::vector<Weak<Node>> targets_;  // position tracks, then active tracks
  double time_ = 0;
  bool done_ = false;
  bool registered_ = false;
  uint32_t generation_ = 0;  // raised by whatever makes the due events stale
};

// Steps every active animator once a frame, in the order they first woke.
class AnimatorSystem final : public FrameSystem {
 public:
  // Room made at construction for the animators that join as their nodes first become
  // active: the game's scene has 18, and a reload holds the old ones' places until the
  // next step.
  static constexpr std::size_t kReservedAnimators = 64;

  AnimatorSystem() { animators_.reserve(kReservedAnimators); }
  void Step(World& world) override;
  void Add(Animator& animator) { animators_.push_back(&animator); }
  void Remove(Animator& animator);
  // No animator can change anything while scaled time stands still.
  bool StandsStill() const;

 private:
  std::vector<Animator*> animators_;  // null where one went away
  bool dirty_ = false;
};

}  // namespace sky
