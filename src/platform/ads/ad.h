#pragma once
// An ad object of the network: an interstitial or a banner. It loads for its ad unit and
// tells its subscribers what happens through its four events, which the network raises
// at its frame stage.

#include <cstdint>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_request.h"
#include "platform/handle.h"

namespace sky {

class AdNetwork;

class Ad : public Object {
 public:
  AdEvent<AdEventArgs> loaded;
  AdEvent<AdFailedToLoadEventArgs> failed_to_load;
  AdEvent<AdEventArgs> opening;
  AdEvent<AdEventArgs> closed;

  const std::string& AdUnitId() const { return ad_unit_id_; }
  // Asks for an ad; loaded or failed_to_load follows at a later frame.
  void LoadAd(const AdRequest& request);
  // Loaded, not shown yet, and the network still serves (the player may switch ads off).
  bool IsLoaded() const;
  // Releases the ad: it leaves the screen and raises nothing more.
  void Destroy();

 protected:
  enum class Phase { kIdle, kLoading, kLoaded, kFailed, kShown, kDestroyed };

  Ad(AdNetwork& network, std::string ad_unit_id);

  AdNetwork& network_;
  Phase phase_ = Phase::kIdle;

 private:
  friend class AdNetwork;

  // Hands in the outcome of a load once it is due.
  void StepLoad();

  std::string ad_unit_id_;
  double due_ = 0;
  int64_t requested_step_ = -1;  // the network step in which the load was asked for
};

}  // namespace sky
