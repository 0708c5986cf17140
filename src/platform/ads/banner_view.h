#pragma once
// A banner ad: a strip of a standard size at an edge of the screen, shown once loaded.
// House banners have no click-through, so they never raise opening or closed.

#include <string>
#include <utility>

#include "platform/ads/ad.h"

namespace sky {

// In density-independent pixels.
struct AdSize {
  int width = 0;
  int height = 0;
  // The standard banner.
  static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { kTop, kBottom };

class BannerView final : public Ad {
 public:
  AdSize Size() const { return size_; }
  AdPosition Position() const { return position_; }

 private:
  friend class AdNetwork;
  BannerView(AdNetwork& network, std::string ad_unit_id, AdSize size, AdPosition position)
      : Ad(network, std::move(ad_unit_id)), size_(size), position_(position) {}

  AdSize size_;
  AdPosition position_;
};

}  // namespace sky
