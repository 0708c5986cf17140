#pragma once
// Our ad network: the operations the game needs of an advertising SDK, serving our own
// house ads. Nothing here has a thread: the network is a frame system of the world, and
// every event and completion callback is delivered at its stage (Stage::kAds), on the main
// thread, never from inside the call that caused it.
//
// A load is ready `load_delay` real seconds after it was asked for (or fails at the next
// frame when ads are off). An interstitial that is shown covers the screen: it raises
// opening at the next frame and suspends the world from then on, as a phone suspends the
// app behind a full-screen ad; its close control appears after `close_delay` real seconds
// and a tap on it, Close(), or the headless auto-close raises closed and resumes the world.
//
// The network must outlive the world it serves and every ad it created.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/handle.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "platform/world.h"

namespace sky {

class AdNetwork : public FrameSystem {
 public:
  explicit AdNetwork(AdSettings settings = {});

  const AdSettings& Settings() const { return settings_; }
  // The player's own switch; ads serve only when both it and the settings allow them.
  void Allow(bool allowed) { allowed_ = allowed; }
  bool Serves() const { return settings_.enabled && allowed_; }

  // Starts the network; `on_complete` runs at the next frame. Virtual so that a platform
  // build (or a test) can refuse by throwing.
  virtual void Initialize(std::function<void()> on_complete);
  std::unique_ptr<InterstitialAd> CreateInterstitial(std::string ad_unit_id);
  std::unique_ptr<BannerView> CreateBanner(std::string ad_unit_id, AdSize size,
                                           AdPosition position);

  // The interstitial on screen, from Show until it closes.
  AdOverlay Overlay() const;
  // Closes the interstitial on screen at the next frame, close control or not (a script's
  // "CloseAd"). False when none is on screen.
  bool Close();

  void Step(World& world) override;

  // The real clock as of this network's last frame.
  double Now() const { return now_; }
  // The number of frames the network has stepped.
  int64_t StepCount() const { return step_; }

 private:
  friend class Ad;
  friend class InterstitialAd;

  struct OnScreen {
    Weak<InterstitialAd> ad;
    double since = 0;
    int64_t shown_step = 0;
    bool opened = false;
    bool close_requested = false;
  };

  bool PutOnScreen(InterstitialAd& ad);
  void TakeOffScreen(const Ad& ad);
  void CompleteInitialization();
  void StepLoads();
  void StepScreen(World& world);
  bool ShouldClose(const PointerState& pointer) const;
  bool CloseAvailable() const;

  AdSettings settings_;
  bool allowed_ = true;
  std::vector<Weak<Ad>> ads_;
  std::vector<std::function<void()>> init_callbacks_;
  std::vector<std::function<void()>> completing_;  // the callbacks being run
  OnScreen on_screen_;
  Screen screen_;
  double now_ = 0;
  int64_t step_ = 0;
  int impressions_ = 0;
};

}  // namespace sky
