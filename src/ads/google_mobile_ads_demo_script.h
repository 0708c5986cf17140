#pragma once
// GoogleMobileAdsDemoScript: the banner-ad sample. It requests a banner at the top of the
// screen and appends its progress to `txt`. No game code refers to it.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ad_event.h"
#include "platform/ads/banner_view.h"
#include "platform/component.h"

namespace sky {

class GoogleMobileAdsDemoScript : public Component {
 public:
  // --- Fields, in declared order.
  std::unique_ptr<BannerView> bannerView;
  // The text the sample shows; the scene points it at the text of a display.
  std::string* txt = nullptr;

  // Initialises the ad network and requests the banner, before the first frame tick. On a
  // platform without ads it does nothing.
  void Start() override;

  void HandleOnAdLoaded(const Ad& sender, const AdEventArgs& args);
  void HandleOnAdFailedToLoad(const Ad& sender, const AdFailedToLoadEventArgs& args);
  void HandleOnAdOpened(const Ad& sender, const AdEventArgs& args);
  void HandleOnAdClosed(const Ad& sender, const AdEventArgs& args);

 private:
  // Adds `text` at the end of what `txt` shows.
  void Append(std::string_view text);
};

}  // namespace sky
