#pragma once
// How the app configures the ad network at start-up.

#include <optional>
#include <string>

namespace sky {

struct AdSettings {
  // The ad unit identifiers the game's ad components ask the network for.
  std::string interstitial_ad_unit = "skylanes-house-interstitial";
  std::string banner_ad_unit = "skylanes-house-banner";
  // False is "ads off": nothing ever loads, every load fails.
  bool enabled = true;
  // Real seconds from a load request to its ad being ready.
  double load_delay = 0.5;
  // Real seconds an interstitial is on screen before its close control appears.
  double close_delay = 3.0;
  // For headless runs: an interstitial closes by itself after this many real seconds.
  std::optional<double> auto_close;
};

}  // namespace sky
