/*
 * Runs ads from one call per frame: Step counts the frame, samples the clock and screen, then runs
 * completion callbacks, load outcomes and the interstitial on screen, in that order. The creator
 * owns each ad; the network keeps weak references and drops the dead ones after stepping loads.
 * Showing or closing an interstitial only records it in on_screen_, and a later Step turns that
 * into events and into suspending or resuming the world.
 */
#include "platform/ads/ad_network.h"

#include <algorithm>
#include <utility>

namespace sky {
namespace {

// The close control: a square in the top right corner, sized by the shorter screen side.
constexpr float kCloseSide = 0.12f;
constexpr float kCloseMargin = 0.03f;

// On a 1920 by 1080 screen the unit is 1080, so the margin is 32.4 and the side 129.6 pixels: the
// square runs from (1758, 918) to (1887.6, 1047.6).
ScreenRect CloseControl(const Screen& screen) {
  const float unit = static_cast<float>(std::min(screen.width, screen.height));
  const glm::vec2 corner(static_cast<float>(screen.width), static_cast<float>(screen.height));
  const glm::vec2 max = corner - glm::vec2(kCloseMargin * unit);
  return {max - glm::vec2(kCloseSide * unit), max};
}

}  // namespace

AdNetwork::AdNetwork(AdSettings settings) : settings_(std::move(settings)) {}

void AdNetwork::Initialize(std::function<void()> on_complete) {
  init_callbacks_.push_back(std::move(on_complete));
}

std::unique_ptr<InterstitialAd> AdNetwork::CreateInterstitial(std::string ad_unit_id) {
  std::unique_ptr<InterstitialAd> ad(new InterstitialAd(*this, std::move(ad_unit_id)));
  ads_.emplace_back(ad.get());
  return ad;
}

std::unique_ptr<BannerView> AdNetwork::CreateBanner(std::string ad_unit_id, AdSize size,
                                                    AdPosition position) {
  std::unique_ptr<BannerView> ad(new BannerView(*this, std::move(ad_unit_id), size, position));
  ads_.emplace_back(ad.get());
  return ad;
}

AdOverlay AdNetwork::Overlay() const {
  const InterstitialAd* ad = on_screen_.ad.Get();
  if (!ad) return {};
  return {true, CloseAvailable(), ad->AdUnitId(), impressions_, CloseControl(screen_)};
}

bool AdNetwork::Close() {
  if (!on_screen_.ad) return false;
  // If opening has not been raised yet, it still goes first and the close follows one step later.
  on_screen_.close_requested = true;
  return true;
}

void AdNetwork::Step(World& world) {
  ++step_;
  now_ = world.GetTime().realtime;
  screen_ = world.GetScreen();
  CompleteInitialization();
  StepLoads();
  StepScreen(world);
}

bool AdNetwork::PutOnScreen(InterstitialAd& ad) {
  if (on_screen_.ad) return false;
  on_screen_ = {&ad, now_, step_};
  ++impressions_;
  return true;
}

void AdNetwork::TakeOffScreen(const Ad& ad) {
  if (on_screen_.ad.Get() == &ad) on_screen_ = {};
}

void AdNetwork::CompleteInitialization() {
  // Callbacks asked for during this step wait for the next one. Both lists keep their room.
  completing_.swap(init_callbacks_);
  for (const auto& callback : completing_) callback();
  completing_.clear();
}

void AdNetwork::StepLoads() {
  // By index: a handler may create ads, which are stepped from the next frame.
  const size_t count = ads_.size();
  for (size_t i = 0; i < count; ++i) {
    if (Ad* ad = ads_[i].Get()) ad->StepLoad();
  }
  std::erase_if(ads_, [](const Weak<Ad>& ad) { return !ad; });
}

void AdNetwork::StepScreen(World& world) {
  InterstitialAd* ad = on_screen_.ad.Get();
  // Runs in each step with no interstitial, so an ad destroyed while it covered the screen cannot
  // leave the world suspended.
  if (!ad) {
    on_screen_ = {};  // destroyed while on screen
    world.SetSuspended(false);
    return;
  }
  // A loaded handler may call Show earlier in this same step; opening then waits for the next one.
  if (on_screen_.shown_step == step_) return;
  if (!on_screen_.opened) {
    on_screen_.opened = true;
    world.SetSuspended(true);
    ad->opening.Raise(*ad, {});
    return;
  }
  if (!ShouldClose(world.GetPointer())) return;
  // Cleared before closed is raised, so a handler can show another interstitial at once;
  // PutOnScreen would refuse it otherwise.
  on_screen_ = {};
  world.SetSuspended(false);
  ad->closed.Raise(*ad, {});
}

bool AdNetwork::ShouldClose(const PointerState& pointer) const {
  if (on_screen_.close_requested) return true;
  if (settings_.auto_close && now_ >= on_screen_.since + *settings_.auto_close) return true;
  return CloseAvailable() && pointer.released && CloseControl(screen_).Contains(pointer.position);
}

bool AdNetwork::CloseAvailable() const { return now_ >= on_screen_.since + settings_.close_delay; }

}  // namespace sky
