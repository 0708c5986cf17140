#include "app/autoplay.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "app/autoplay_shopping.h"
#include "game/tutorial_step.h"
#include "platform/button.h"
#include "platform/interface_system.h"
#include "platform/node.h"
#include "platform/scripted_pointer.h"
#include "platform/ui_rect.h"

namespace sky {
namespace {

// A gun shows that it moves one frame after the touch that sent it.
constexpr int kSettleFrames = 2;
// The tutorial pages that freeze the board until their pickup is tapped.
constexpr int kBombPage = StepNumber(TutorialStep::kBomb);
constexpr int kWormholePage = StepNumber(TutorialStep::kTime);

bool Shows(const Sight& sight, ScriptEvent screen) {
  return sight.screens[static_cast<size_t>(screen)];
}

// A tap on the control on screen that calls `operation`.
std::optional<Touch> TapButton(World& world, std::string_view operation) {
  const Button* button = FindButton(world, operation);
  const UiRect* rect = button ? button->GetNode().GetComponent<UiRect>() : nullptr;
  if (!rect) return std::nullopt;
  return Tap(rect->ScreenPosition());
}

// The lowest of the pickups on screen.
std::optional<Touch> TapLowest(const std::vector<SeenPickup>& pickups) {
  const auto lowest =
      std::min_element(pickups.begin(), pickups.end(),
                       [](const SeenPickup& a, const SeenPickup& b) { return a.at.y < b.at.y; });
  if (lowest == pickups.end()) return std::nullopt;
  return Tap(lowest->at);
}

}  // namespace

void Autoplayer::BeforeFrame(World& world) {
  if (release_) {
    pointer_.Release(*std::exchange(release_, std::nullopt));
    return;
  }
  if (settle_ > 0) --settle_;
  const Sight& sight = sight_.See(world, ads_);
  const std::optional<Touch> touch = Decide(world, sight);
  if (!touch) return;
  pointer_.Press(touch->from);
  release_ = touch->to;
  if (touch->from != touch->to) settle_ = kSettleFrames;
}

std::optional<Touch> Autoplayer::Decide(World& world, const Sight& sight) {
  if (Shows(sight, ScriptEvent::kAd)) {
    if (!sight.ad_close) return std::nullopt;
    return Tap(*sight.ad_close);
  }
  if (!sight.board || Shows(sight, ScriptEvent::kGameOver)) return std::nullopt;
  if (Shows(sight, ScriptEvent::kMenu)) return TapButton(world, "StartGame");
  if (sight.paused) {
    unfreeze_ = false;
    return TapButton(world, "ResumeGame");
  }
  if (Shows(sight, ScriptEvent::kLevelUp)) return Shop(world, sight);
  if (Shows(sight, ScriptEvent::kTutorial)) return Tutorial(world, sight);
  if (unfreeze_) return TapButton(world, "PauseGame");  // pause and resume restart the board
  return PlayBoard(sight, GunsFree(sight));
}

// Buys while the coins pay for a card, once the count-up has shown the whole total; then
// goes on playing.
std::optional<Touch> Autoplayer::Shop(World& world, const Sight& sight) {
  if (paying_) {
    spent_ += std::max(*paying_ - sight.coins, 0);
    paying_.reset();
  }
  if (sight.counting_up) return std::nullopt;
  if (const SeenCard* card = NextPurchase(sight)) {
    paying_ = sight.coins;
    return Tap(card->at);
  }
  return TapButton(world, "LvlUpDisable");
}

// A bomb or wormhole page waits for its pickup to be tapped; a page with none to tap is
// closed, and the board that it froze is started again by a pause. The other pages close
// once the board leaves a moment for it.
std::optional<Touch> Autoplayer::Tutorial(World& world, const Sight& sight) {
  if (sight.tutorial_page == kBombPage || sight.tutorial_page == kWormholePage) {
    if (auto pickup = TapLowest(sight.tutorial_page == kBombPage ? sight.bombs : sight.wormholes)) {
      return pickup;
    }
    unfreeze_ = true;
    return TapButton(world, "DisableThis");
  }
  if (auto board = PlayBoard(sight, GunsFree(sight))) return board;
  return TapButton(world, "DisableThis");
}

bool Autoplayer::GunsFree(const Sight& sight) const {
  return settle_ == 0 && std::none_of(sight.guns.begin(), sight.guns.end(),
                                      [](const SeenGun& gun) { return gun.shown && gun.moving; });
}

}  // namespace sky
