/*
 * Turns script steps into presses and releases of the scripted pointer, or into closing an ad.
 * BeforeFrame() must run before each tick and AfterFrame() after it. AfterFrame() collects event
 * steps in due_ for the next BeforeFrame(), while frame steps wait sorted in by_frame_ with next_
 * as the cursor. A step that cannot be carried out is logged with its script line, and the script
 * goes on.
 */
#include "app/script_player.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/input_door.h"
#include "app/script_targets.h"
#include "platform/ads/ad_network.h"
#include "platform/log.h"
#include "platform/scripted_pointer.h"

namespace sky {
namespace {

void Report(const ScriptStep& step, const std::string& what) {
  Log::Write("input script line " + std::to_string(step.line) + ": " + what);
}

}  // namespace

ScriptPlayer::ScriptPlayer(InputScript script, ScriptedPointer& pointer, AdNetwork* ads,
                           InputDoor* door)
    : script_(std::move(script)), pointer_(pointer), ads_(ads), door_(door) {
  for (const ScriptStep& step : script_.steps) {
    // These pointers, like those in due_, point into script_.steps, so the steps must not change
    // after construction.
    if (std::holds_alternative<int64_t>(step.when)) by_frame_.push_back(&step);
  }
  std::stable_sort(by_frame_.begin(), by_frame_.end(),
                   [](const ScriptStep* a, const ScriptStep* b) {
                     return std::get<int64_t>(a->when) < std::get<int64_t>(b->when);
                   });
}

bool ScriptPlayer::ClosesAds(const InputScript& script) {
  return std::any_of(script.steps.begin(), script.steps.end(), [](const ScriptStep& step) {
    return step.target.kind == ScriptTargetKind::kButton && step.target.button == kCloseAdButton;
  });
}

void ScriptPlayer::BeforeFrame(World& world, int64_t frame) {
  // The release comes first, so a tap at frame 10 is down for that tick and lifts before frame 11,
  // ahead of any new press.
  if (release_) pointer_.Release(*std::exchange(release_, std::nullopt));
  for (const ScriptStep* step : std::exchange(due_, {})) Run(world, *step);
  // The cursor also moves past steps whose frame is already behind, without running them.
  for (; next_ < by_frame_.size() && std::get<int64_t>(by_frame_[next_]->when) <= frame; ++next_) {
    if (std::get<int64_t>(by_frame_[next_]->when) == frame) Run(world, *by_frame_[next_]);
  }
}

void ScriptPlayer::AfterFrame() {
  const ScreensShown now = ObserveScreens(ads_);
  for (const ScriptStep& step : script_.steps) {
    const auto* event = std::get_if<ScriptEvent>(&step.when);
    if (!event) continue;
    const size_t index = static_cast<size_t>(*event);
    // Only the change from hidden to shown counts. A screen seen as off, on, on, off, on makes its
    // steps due twice. shown_ starts all false, so a screen already up after the first frame
    // counts too.
    if (now[index] && !shown_[index]) due_.push_back(&step);
  }
  shown_ = now;
}

void ScriptPlayer::Run(World& world, const ScriptStep& step) {
  // Closing the ad needs no point on the screen, so it is handled before the target is looked up.
  if (step.target.kind == ScriptTargetKind::kButton && step.target.button == kCloseAdButton) {
    if (!CloseAd(world)) Report(step, "no ad on screen to close");
    return;
  }
  try {
    const TargetPoint target = LocateTarget(world, step.target);
    if (!target.point) {
      Report(step, target.missing);
      return;
    }
    Touch(step.action, *target.point);
  } catch (const std::exception& e) {
    Report(step, e.what());  // a scene without the piece the target names
  }
}

bool ScriptPlayer::CloseAd(World& world) {
  if (door_) return door_->Act(world, ReplayAct::kCloseAd);
  // Without a door the ad network is asked directly; without a network there is nothing to close,
  // and Run() reports that.
  return ads_ && ads_->Close();
}

void ScriptPlayer::Touch(ScriptAction action, glm::vec2 point) {
  switch (action) {
    case ScriptAction::kPress:
      pointer_.Press(point);
      break;
    case ScriptAction::kRelease:
      pointer_.Release(point);
      break;
    case ScriptAction::kTap:
      pointer_.Press(point);
      release_ = point;
      break;
  }
}

}  // namespace sky
