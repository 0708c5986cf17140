#include "platform/ads/ad.h"

#include <utility>

#include "platform/ads/ad_network.h"

namespace sky {

Ad::Ad(AdNetwork& network, std::string ad_unit_id)
    : network_(network), ad_unit_id_(std::move(ad_unit_id)) {}

void Ad::LoadAd(const AdRequest& /*request*/) {
  if (phase_ == Phase::kDestroyed) return;
  phase_ = Phase::kLoading;
  due_ = network_.Now() + network_.Settings().load_delay;
  requested_step_ = network_.StepCount();
}

bool Ad::IsLoaded() const { return phase_ == Phase::kLoaded && network_.Serves(); }

void Ad::Destroy() {
  phase_ = Phase::kDestroyed;
  network_.TakeOffScreen(*this);
}

void Ad::StepLoad() {
  // Never in the step that asked: an event must not arrive inside the call that caused it.
  if (phase_ != Phase::kLoading || requested_step_ == network_.StepCount()) return;
  if (!network_.Serves()) {
    phase_ = Phase::kFailed;
    failed_to_load.Raise(*this, {"ads are off"});
    return;
  }
  if (network_.Now() < due_) return;
  phase_ = Phase::kLoaded;
  loaded.Raise(*this, {});
}

}  // namespace sky
