/*
 * Requests one banner and reports each step as tab-led text added to the string behind `txt`.
 * Start works in a fixed order: it initialises the network, creates the banner, subscribes the
 * four handlers and then loads. The handlers answer the banner's events with messages of their
 * own, except the one for a failed load, which does nothing.
 */
#include "ads/google_mobile_ads_demo_script.h"

#include <exception>
#include <string>

#include "platform/ads/ad_handler.h"
#include "platform/ads/ad_network.h"
#include "platform/log.h"
#include "platform/scene_error.h"
#include "platform/world.h"

namespace sky {

void GoogleMobileAdsDemoScript::Start() {
  AdNetwork* ads = GetWorld().GetServices().ads;
  if (!ads) return;
  try {
    // A standard exception from initialising is only written to the text; the banner request below
    // still goes ahead.
    ads->Initialize([] {});
  } catch (const std::exception& e) {
    Append(std::string("\tex: ") + e.what());
  }
  Append("\tBefore Init");
  Append("\tRequestBanner()");
  bannerView =
      ads->CreateBanner(ads->Settings().banner_ad_unit, AdSize::Banner(), AdPosition::kTop);
  using Self = GoogleMobileAdsDemoScript;
  // The handlers are attached before LoadAd, so that no event of this load can fire unheard.
  bannerView->loaded.Subscribe(AdHandler(*this, "HandleOnAdLoaded", &Self::HandleOnAdLoaded));
  bannerView->failed_to_load.Subscribe(
      AdHandler(*this, "HandleOnAdFailedToLoad", &Self::HandleOnAdFailedToLoad));
  bannerView->opening.Subscribe(AdHandler(*this, "HandleOnAdOpened", &Self::HandleOnAdOpened));
  bannerView->closed.Subscribe(AdHandler(*this, "HandleOnAdClosed", &Self::HandleOnAdClosed));
  Append("\tRequestBanner() before build request");
  const AdRequest request{};
  Append("\tEndRequestBanner() after build request");
  bannerView->LoadAd(request);
  Append("\tEndRequestBanner()");
}

void GoogleMobileAdsDemoScript::HandleOnAdLoaded(const Ad& /*sender*/,
                                                 const AdEventArgs& /*args*/) {
  Log::Write("HandleAdLoaded event received");
  Append("\tHandleOnAdLoaded()");
}

void GoogleMobileAdsDemoScript::HandleOnAdFailedToLoad(const Ad& /*sender*/,
                                                       const AdFailedToLoadEventArgs& /*args*/) {}

void GoogleMobileAdsDemoScript::HandleOnAdOpened(const Ad& /*sender*/,
                                                 const AdEventArgs& /*args*/) {
  Log::Write("HandleAdOpened event received");
  Append("\tHandleOnAdOpened()");
}

void GoogleMobileAdsDemoScript::HandleOnAdClosed(const Ad& /*sender*/,
                                                 const AdEventArgs& /*args*/) {
  Log::Write("HandleAdClosed event received");
  Append("\tHandleOnAdClosed()");
}

// The progress text passes through here, so `txt` must point at a string before Start runs with
// ads present.
void GoogleMobileAdsDemoScript::Append(std::string_view text) { Require(txt, "txt") += text; }

}  // namespace sky
