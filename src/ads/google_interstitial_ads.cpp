/*
 * Requests an interstitial when the component starts, shows it on demand and, if quit is set,
 * reloads scene 0 once the ad is over or cannot be had. Start() leads to RequestInterstitial(),
 * which creates the ad and ties its events to the handlers. A closed ad, a failed load and a
 * failed show all lead to ReloadGame(), but only while quit is set.
 */
#include "ads/google_interstitial_ads.h"

#include <exception>
#include <string>

#include "game/game_manager.h"
#include "platform/ads/ad_handler.h"
#include "platform/ads/ad_network.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "platform/world.h"

namespace sky {

void GoogleInterstitialAds::Start() {
  AdNetwork* ads = GetWorld().GetServices().ads;
  // Without an ad network no ad is created here, so ShowInterstitial() takes its path for a
  // missing ad.
  if (!ads) return;
  try {
    ads->Initialize([] {});
  } catch (const std::exception& e) {
    // A failed initialization is only logged; the request below still goes out.
    Log::Write(std::string("\tex: ") + e.what());
  }
  RequestInterstitial();
}

void GoogleInterstitialAds::RequestInterstitial() {
  Log::Write("\tRequestInterstitial()");
  // Kept on purpose, spelling and all: these two are the game's own log lines.
  Log::Write("Beforeeeeeee");
  AdNetwork& ads = Require(GetWorld().GetServices().ads, "ad network");
  interstitialView = ads.CreateInterstitial(ads.Settings().interstitial_ad_unit);
  Log::Write("Afterrrrrrr");
  using Self = GoogleInterstitialAds;
  // All four subscriptions come before LoadAd(), so that an event raised during the load already
  // finds its handler.
  interstitialView->loaded.Subscribe(AdHandler(*this, "HandleOnAdLoaded", &Self::HandleOnAdLoaded));
  interstitialView->failed_to_load.Subscribe(
      AdHandler(*this, "HandleOnAdFailedToLoad", &Self::HandleOnAdFailedToLoad));
  interstitialView->opening.Subscribe(
      AdHandler(*this, "HandleOnAdOpened", &Self::HandleOnAdOpened));
  interstitialView->closed.Subscribe(AdHandler(*this, "HandleOnAdClosed", &Self::HandleOnAdClosed));
  Log::Write("\tRequestInterstitial() before build request");
  const AdRequest request{};
  Log::Write("\tEndRequestInterstitial() after build request");
  interstitialView->LoadAd(request);
  Log::Write("\tEndRequestInterstitial()");
}

void GoogleInterstitialAds::HandleOnAdLoaded(const Ad& /*sender*/, const AdEventArgs& /*args*/) {
  Log::Write("HandleAdLoaded event received");
  Log::Write("\tHandleOnAdLoaded()");
}

void GoogleInterstitialAds::HandleOnAdFailedToLoad(const Ad& /*sender*/,
                                                   const AdFailedToLoadEventArgs& /*args*/) {
  if (quit) ReloadGame();
}

void GoogleInterstitialAds::HandleOnAdOpened(const Ad& /*sender*/, const AdEventArgs& /*args*/) {
  Log::Write("HandleAdOpened event received");
  Log::Write("\tHandleOnAdOpened()");
}

void GoogleInterstitialAds::HandleOnAdClosed(const Ad& /*sender*/, const AdEventArgs& /*args*/) {
  Log::Write("HandleAdClosed event received");
  Log::Write("\tHandleOnAdClosed()");
  if (quit) ReloadGame();
}

void GoogleInterstitialAds::LS0() { GetWorld().LoadScene(0); }

bool GoogleInterstitialAds::IsInterstitialLoaded() const {
  return interstitialView && interstitialView->IsLoaded();
}

// After true, the reload is left to HandleOnAdClosed(). After false no ad opened whose closing
// could start it, so with quit set it starts here.
bool GoogleInterstitialAds::ShowInterstitial() {
  if (interstitialView && interstitialView->Show()) return true;
  if (quit) ReloadGame();
  return false;
}

void GoogleInterstitialAds::ReloadGame() {
  if (GameManager* manager = GameManager::Instance()) manager->GetNode().Destroy();
  // The name must match the entry in Operations(); renaming LS0 means changing both.
  Invoke("LS0", 0.5f);
}

OperationTable GoogleInterstitialAds::Operations() const {
  static constexpr Operation kOperations[] = {SKY_OPERATION(GoogleInterstitialAds, LS0)};
  return kOperations;
}

}  // namespace sky
