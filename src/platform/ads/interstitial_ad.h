#pragma once
// A full-screen ad. Once loaded it can be shown once: it covers the game (which the network
// suspends) until it is closed.

#include <string>
#include <utility>

#include "platform/ads/ad.h"

namespace sky {

class InterstitialAd final : public Ad {
 public:
  // Puts the loaded ad on screen; opening follows at the next frame. False when it is not
  // loaded or another interstitial is on screen: nothing is shown and no event follows.
  bool Show();

 private:
  friend class AdNetwork;
  InterstitialAd(AdNetwork& network, std::string ad_unit_id) : Ad(network, std::move(ad_unit_id)) {}
};

}  // namespace sky
