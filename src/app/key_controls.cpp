/*
 * Merges key presses with the device's pointer into one stream of pointer states. Each Latch turns
 * queued keys into touches and then plays at most one touch, so a tap takes two frames. picked_
 * changes as soon as a touch is queued, while held_ and at_ change when Play hands it out. follow_
 * joins the two halves of a step: the lift, and the new pick once the guns stand.
 */
#include "app/key_controls.h"

#include "app/button_shortcuts.h"
#include "app/script_targets.h"
#include "game/game_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/node.h"
#include "platform/world.h"
#include "playfield/board_layout.h"
#include "playfield/gun.h"

namespace sky {
namespace {

bool InPlay(const Gun* gun) {
  // Lanes start at 1, which leaves 0 free to mean "no lane" in GunLane, picked_ and follow_.
  return gun && gun->GetNode().ActiveSelf() && gun->location >= 1 && gun->location <= kLaneCount;
}

// The lane of the first gun in play other than `not_lane`, or 0.
int GunLane(int not_lane) {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return 0;
  for (const Gun* gun : gm->guns) {
    if (InPlay(gun) && gun->location != not_lane) return gun->location;
  }
  return 0;
}

bool AnyGunMoving() {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return false;
  for (const Gun* gun : gm->guns) {
    if (gun && gun->inAnimation) return true;
  }
  return false;
}

bool MovesAGun(GameKey key) {
  return key != GameKey::kConfirm && key != GameKey::kBack && key != GameKey::kSound;
}

}  // namespace

KeyControls::KeyControls(PointerSource& device, AdNetwork* ads) : device_(device), ads_(ads) {}

PointerState KeyControls::Latch() {
  const PointerState device = device_.Latch();
  if (!world_) return device;
  const bool keys_idle = !held_ && touches_.empty() && picked_ == 0;
  if (keys_idle && (device.held || device.released)) {
    keys_.clear();  // the player's own finger is on the screen
    follow_ = 0;
    return device;
  }
  // Waits for the queue to empty, since the lift of a step has to reach the world before the gun
  // can move and be picked again.
  if (touches_.empty()) FollowMovedGun();
  ActOnKeys();
  if (!touches_.empty()) {
    const Touch touch = touches_.front();
    touches_.pop_front();
    return Play(touch);
  }
  if (held_) return PointerState{.held = true, .position = at_};
  return device;
}

// A selection cannot live while a gun moves, so keys that move a gun wait, in order, for
// the guns to stand (which they never do while play is frozen); any other key goes at once
// and drops the moves still waiting before it.
void KeyControls::ActOnKeys() {
  waiting_.clear();
  for (const GameKey key : keys_) {
    if (!MovesAGun(key)) {
      waiting_.clear();
      Act(key);
    } else if (!waiting_.empty() || follow_ || AnyGunMoving()) {
      // One waiting move is enough to hold back the later ones, so they cannot overtake it.
      waiting_.push_back(key);
    } else {
      Act(key);
    }
  }
  keys_.swap(waiting_);
}

void KeyControls::Act(GameKey key) {
  // While the world is suspended, other keys that get here are dropped, not kept for later.
  if (world_->IsSuspended()) {
    if (key == GameKey::kConfirm || key == GameKey::kBack) Tap(AdClosePoint());
    return;
  }
  switch (key) {
    case GameKey::kLane1:
    case GameKey::kLane2:
    case GameKey::kLane3: {
      // Relies on the three lane keys being consecutive in GameKey: kLane2 gives 1 - 0 + 1 = 2.
      const int lane = static_cast<int>(key) - static_cast<int>(GameKey::kLane1) + 1;
      picked_ ? LiftOnLane(lane) : PickLane(lane);
      return;
    }
    case GameKey::kLeft:
      Step(-1);
      return;
    case GameKey::kRight:
      Step(1);
      return;
    case GameKey::kNextGun:
      PickNextGun();
      return;
    case GameKey::kConfirm:
      LetGo();
      Tap(ConfirmButtonPoint(*world_));
      return;
    case GameKey::kBack:
      LetGo();
      Tap(BackButtonPoint(*world_));
      return;
    case GameKey::kSound:
      LetGo();
      Tap(ButtonPoint(*world_, "SoundTrigger"));
      return;
  }
}

void KeyControls::PickLane(int lane) {
  const std::optional<glm::vec2> pad = Pad(lane);
  if (!pad) return;
  touches_.push_back({true, *pad});
  picked_ = lane;
  follow_ = 0;
}

void KeyControls::LiftOnLane(int lane) {
  const std::optional<glm::vec2> pad = Pad(lane);
  // If the pad cannot be located, the finger lifts where it last went down, so the hold still
  // ends.
  touches_.push_back({false, pad.value_or(at_)});
  picked_ = 0;
}

void KeyControls::Step(int direction) {
  if (!picked_) {
    if (const int lane = GunLane(0)) PickLane(lane);
    return;
  }
  // From lane 1, a step right lifts over lane 2 and sets follow_ to 2. At an outer lane nothing is
  // queued and the gun stays picked.
  const int to = picked_ + direction;
  if (to < 1 || to > kLaneCount) return;
  LiftOnLane(to);
  follow_ = to;
}

void KeyControls::PickNextGun() {
  // Looked up before LetGo clears picked_. With nothing picked, picked_ is 0 and excludes no gun.
  const int lane = GunLane(picked_);
  if (!lane) return;
  LetGo();
  PickLane(lane);
}

void KeyControls::Tap(std::optional<glm::vec2> at) {
  if (!at) return;
  touches_.push_back({true, *at});
  touches_.push_back({false, *at});
}

void KeyControls::LetGo() {
  if (picked_) LiftOnLane(picked_);
  // Cancels the new pick of an earlier step, which would otherwise put the finger down again after
  // the tap.
  follow_ = 0;
}

// After a step the gun stays picked, once the floor takes a new selection again.
void KeyControls::FollowMovedGun() {
  if (!follow_ || picked_ || AnyGunMoving()) return;
  // PickLane clears follow_ only when it finds the pad; otherwise the next latch with no touches
  // queued tries again.
  PickLane(follow_);
}

std::optional<glm::vec2> KeyControls::Pad(int lane) const {
  ScriptTarget target;
  target.kind = ScriptTargetKind::kLane;
  target.lane = lane;
  return LocateTarget(*world_, target).point;
}

std::optional<glm::vec2> KeyControls::AdClosePoint() const {
  if (!ads_) return std::nullopt;
  const AdOverlay overlay = ads_->Overlay();
  if (!overlay.visible || !overlay.close_available) return std::nullopt;
  return (overlay.close_control.min + overlay.close_control.max) * 0.5f;
}

PointerState KeyControls::Play(const Touch& touch) {
  PointerState state;
  state.position = touch.at;
  if (touch.down) {
    // The edges come from held_: a second touch down reports held without pressed, and a lift with
    // nothing held reports no release.
    state.pressed = !held_;
    state.held = true;
    held_ = true;
    at_ = touch.at;
  } else {
    state.released = held_;
    held_ = false;
  }
  return state;
}

}  // namespace sky
