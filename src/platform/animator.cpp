/*
 * Plays clips by writing sampled keys to nodes and then calling the events that fell due.
 * AnimatorSystem steps its animators one by one; each either starts a clip in Begin or moves it on
 * in Advance, and both go through Apply, then Fire and Dispatch. Enabling and parameter changes
 * only mark restart_, which the next step consumes. Since hooks and handlers can change the
 * animator in the middle of a step, generation_ is copied before they run and compared afterwards.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/node.h"

namespace sky {

Animator::Animator() { targets_.reserve(kReservedTargets); }

Animator::~Animator() {
  if (registered_) GetWorld().Animators().Remove(*this);
}

bool Animator::Knows(std::string_view name) const {
  if (controller && controller->parameter == name) return true;
  Log::Write("Animator on '" + GetNode().Name() + "' has no parameter '" + std::string(name) + "'");
  return false;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (!Knows(name) || value == value_) return;
  value_ = value;
  // Replaces a pending kEnabled restart too, so a new value set between enabling and the next step
  // skips the on-enable clip.
  restart_ = Restart::kParameter;
  ++generation_;
}

int Animator::GetInteger(std::string_view name) const { return Knows(name) ? value_ : 0; }

void Animator::Awake() {
  GetWorld().Animators().Add(*this);
  registered_ = true;
}

void Animator::OnEnable() {
  value_ = 0;
  restart_ = Restart::kEnabled;
  ++generation_;
}

void Animator::OnDisable() { ++generation_; }

// The active check alone would miss a handler that turns the node off and on again; OnDisable and
// OnEnable have both raised the generation by then.
bool Animator::Interrupted(uint32_t generation) const {
  return generation != generation_ || !IsActiveAndEnabled();
}

void Animator::Step() {
  if (!controller || !IsActiveAndEnabled()) return;
  if (restart_ != Restart::kNone) {
    Begin();
  } else if (clip_ && !done_) {
    const Time& time = GetTime();
    Advance(controller->time_mode == AnimatorTimeMode::kScaled ? time.delta_time
                                                               : time.unscaled_delta_time);
  }
}

bool Animator::MovesInRealTime() const {
  if (!controller || !IsActiveAndEnabled()) return false;
  // A pending restart counts even for a scaled-time controller, because Begin applies the clip at
  // time 0 without looking at the delta.
  if (restart_ != Restart::kNone) return true;
  return clip_ && !done_ && controller->time_mode != AnimatorTimeMode::kScaled;
}

void Animator::Begin() {
  const bool enabled = restart_ == Restart::kEnabled;
  restart_ = Restart::kNone;
  clip_ = enabled && controller->on_enable ? controller->on_enable : controller->ClipFor(value_);
  // Raised before the copy below is taken, so the start does not count as its own interruption.
  ++generation_;
  time_ = 0;
  done_ = false;
  if (!clip_) return;
  ResolveTargets(*clip_);
  const ClipRef clip = clip_;  // a handler may replace the controller and its clips
  const uint32_t generation = generation_;
  // A one-shot clip without length is finished by this single Apply and the events at time 0.
  done_ = !clip->loop && clip->length <= 0;
  if (Apply(*clip, generation)) Fire(*clip, 0, true, 0, generation);
}

void Animator::Advance(double dt) {
  const ClipRef clip = clip_;
  const uint32_t generation = generation_;
  const double length = clip->length;
  const double from = time_;
  double passes = 0;  // ends of the loop crossed in this step
  time_ += dt;
  // A looping clip without length is treated as a one-shot, which keeps the division below away
  // from zero.
  if (!clip->loop || length <= 0) {
    time_ = std::min(time_, length);
    done_ = time_ >= length;
  } else if (time_ >= length) {
    // With length 1, a step of 1.5 from 0.8 reaches 2.3: two passes end and time_ becomes 0.3.
    // Keys are applied once, at 0.3, while events fire over 0.8 to 1, then 0 to 1, then 0 to 0.3.
    passes = std::floor(time_ / length);
    time_ -= passes * length;
  }
  if (!Apply(*clip, generation)) return;
  // The start is left out at first because the previous step already fired events at that time;
  // after a wrap, time 0 is new and counts.
  bool included = false;
  double start = from;
  for (double pass = 0; pass < passes; ++pass) {
    if (!Fire(*clip, start, included, length, generation)) return;
    start = 0;
    included = true;
  }
  Fire(*clip, start, included, time_, generation);
}

void Animator::ResolveTargets(const AnimationClip& clip) {
  targets_.clear();
  // A track without keys has nothing to write.
  const auto resolve = [&](const std::string& path, bool keyless) {
    Node* target = keyless ? nullptr : GetNode().Find(path);
    if (!target && !keyless) {
      Log::Write("Animator on '" + GetNode().Name() + "': clip '" + clip.name +
                 "' has no target '" + path + "'");
    }
    // Null targets are stored as well: Apply takes one slot per track in this same order, so a
    // missing entry would shift all later tracks to wrong nodes.
    targets_.emplace_back(target);
  };
  for (const PositionTrack& track : clip.positions) resolve(track.path, track.keys.empty());
  for (const ActiveTrack& track : clip.actives) resolve(track.path, track.keys.empty());
}

bool Animator::Apply(const AnimationClip& clip, uint32_t generation) {
  const float t = static_cast<float>(time_);
  size_t slot = 0;
  for (const PositionTrack& track : clip.positions) {
    Node* target = targets_[slot++].Get();
    if (!target || (target == &GetNode() && !apply_root_motion)) continue;
    target->SetLocalPosition(SamplePosition(track, t));
  }
  for (const ActiveTrack& track : clip.actives) {
    Node* target = targets_[slot++].Get();
    if (!target) continue;
    target->SetActive(SampleActive(track, t));  // may run any component's hooks
    if (Interrupted(generation)) return false;
  }
  return true;
}

bool Animator::Fire(const AnimationClip& clip, double from, bool from_included, double to,
                    uint32_t generation) {
  for (const AnimationEvent& event : clip.events) {
    const bool reached = event.time > from || (from_included && event.time == from);
    if (!reached || event.time > to) continue;
    Dispatch(clip, event);
    if (Interrupted(generation)) return false;
  }
  return true;
}

void Animator::Dispatch(const AnimationClip& clip, const AnimationEvent& event) {
  Node& node = GetNode();
  bool heard = false;
  // By index and up to the count at the start: a handler may add components.
  const size_t count = node.Components().size();
  for (size_t i = 0; i < count && node.ActiveInHierarchy(); ++i) {
    // Call stands before heard so that the short-circuit cannot skip a component once an earlier
    // one has answered.
    heard = node.Components()[i]->Call(event.operation) || heard;
  }
  if (!heard) {
    Log::Write("Animation event '" + event.operation + "' of clip '" + clip.name + "' on '" +
               node.Name() + "' has no receiver");
  }
}

void AnimatorSystem::Step(World& /*world*/) {
  // By index and up to the count at the start: animators that wake now wait a frame.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    if (Animator* animator = animators_[i]) animator->Step();
  }
  if (dirty_) {
    std::erase(animators_, nullptr);
    dirty_ = false;
  }
}

bool AnimatorSystem::StandsStill() const {
  return std::none_of(animators_.begin(), animators_.end(),
                      [](const Animator* a) { return a && a->MovesInRealTime(); });
}

// Leaves a null instead of erasing, because a handler may destroy an animator while Step walks the
// list by index; erasing would shift the rest and make it skip one. Step removes the nulls after
// its loop.
void AnimatorSystem::Remove(Animator& animator) {
  std::replace(animators_.begin(), animators_.end(), &animator, static_cast<Animator*>(nullptr));
  dirty_ = true;
}

}  // namespace sky
