/*
 * Puts a loaded interstitial on screen once per load; a refused Show leaves its phase unchanged.
 */
#include "platform/ads/interstitial_ad.h"

#include "platform/ads/ad_network.h"

namespace sky {

bool InterstitialAd::Show() {
  if (!IsLoaded() || !network_.PutOnScreen(*this)) return false;
  phase_ = Phase::kShown;
  return true;
}

}  // namespace sky
