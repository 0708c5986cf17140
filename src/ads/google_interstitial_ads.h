#pragma once
// GoogleInterstitialAds: prepares one interstitial per scene load and, when the ad was shown
// at the end of a run (`quit` set), reloads the game once it closes. The reset and the
// level-up decide when to show it.

#include <memory>

#include "platform/ads/ad_event.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/component.h"

namespace sky {

class GoogleInterstitialAds : public Component {
 public:
  // --- Fields, in declared order.
  bool quit = false;
  std::unique_ptr<InterstitialAd> interstitialView;

  // Initialises the ad network and requests the interstitial, before the first frame tick.
  // On a platform without ads it does nothing.
  void Start() override;
  void RequestInterstitial();

  void HandleOnAdLoaded(const Ad& sender, const AdEventArgs& args);
  void HandleOnAdFailedToLoad(const Ad& sender, const AdFailedToLoadEventArgs& args);
  void HandleOnAdOpened(const Ad& sender, const AdEventArgs& args);
  void HandleOnAdClosed(const Ad& sender, const AdEventArgs& args);

  // Loads the first scene of the build; reached through the delayed call "LS0".
  void LS0();

  // For the reset and the level-up: whether the interstitial exists and has loaded.
  bool IsInterstitialLoaded() const;
  // Shows the interstitial; false when it could not be shown. Set `quit` first: an ad that
  // fails to show after `quit` was set reloads the game as its closing would.
  bool ShowInterstitial();

  OperationTable Operations() const override;

 private:
  // Ends the run: the game manager goes and the first scene loads 0.5 s later.
  void ReloadGame();
};

}  // namespace sky
