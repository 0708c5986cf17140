#include "platform/ads/ad_event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ad_world.h"

namespace sky {
namespace {

using test::AdWorld;
using Calls = std::vector<std::string>;

// A raise calls the handlers subscribed when it began, in order, even after one of them
// subscribes another or frees the ad and its events with it.
TEST(AdEvent, ARaiseCallsTheHandlersItBeganWith) {
  struct Case {
    const char* name;
    bool frees_the_ad;
    Calls calls;
  };
  const Case cases[] = {
      {"subscribes", false, {"first", "second"}},
      {"frees the ad", true, {"first", "second"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdWorld w;
    std::unique_ptr<InterstitialAd> ad = w.ads->CreateInterstitial("unit");
    Calls calls;
    ad->loaded.Subscribe([&](const Ad&, const AdEventArgs&) {
      calls.push_back("first");
      if (c.frees_the_ad) {
        ad.reset();
      } else {
        ad->loaded.Subscribe([&](const Ad&, const AdEventArgs&) { calls.push_back("late"); });
      }
    });
    ad->loaded.Subscribe([&](const Ad&, const AdEventArgs&) { calls.push_back("second"); });
    ad->LoadAd({});
    w.Step(AdWorld::Ticks(w.ads->Settings().load_delay) + 1);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST(AdEvent, RefusesAHandlerPastItsRoom) {
  AdEvent<AdEventArgs> event;
  for (std::size_t i = 0; i < AdEvent<AdEventArgs>::kMaxHandlers; ++i) {
    event.Subscribe([](const Ad&, const AdEventArgs&) {});
  }
  EXPECT_THROW(event.Subscribe([](const Ad&, const AdEventArgs&) {}), std::length_error);
}

}  // namespace
}  // namespace sky
