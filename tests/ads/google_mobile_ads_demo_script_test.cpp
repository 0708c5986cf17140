/*
 * Runs the banner demo scene in a stepped ad world and checks the progress text it appends to a
 * string owned by the test. The first step makes the request; the load's result comes later and
 * adds to the text only on success. Text and log are checked apart, since they receive different
 * messages.
 */
#include "ads/google_mobile_ads_demo_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/google_mobile_ads_demo_scene.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/ad_world.h"
#include "platform/log.h"
#include "platform/node.h"

namespace sky {
namespace {

using test::AdWorld;

const std::string kRequestText =
    "\tBefore Init\tRequestBanner()\tRequestBanner() before build request"
    "\tEndRequestBanner() after build request\tEndRequestBanner()";

// Looks the script up by its node name and dereferences the result at once, so the demo scene must
// have been built in this world first.
GoogleMobileAdsDemoScript& Sample(World& world) {
  return world.Find("GoogleMobileAdsDemoScript")->RequireComponent<GoogleMobileAdsDemoScript>();
}

TEST(GoogleMobileAdsDemoScript, RequestsATopBannerAndAppendsItsProgress) {
  AdWorld w;
  // Text already there must survive: the script appends, so "ready" stays in front.
  std::string text = "ready";
  BuildGoogleMobileAdsDemoScene(w.world, text);
  w.Step();
  EXPECT_EQ(text, "ready" + kRequestText);
  const BannerView& banner = *Sample(w.world).bannerView;
  EXPECT_EQ(banner.AdUnitId(), w.ads->Settings().banner_ad_unit);
  EXPECT_EQ(banner.Position(), AdPosition::kTop);
  EXPECT_EQ(banner.Size().height, AdSize::Banner().height);

  // Started after the request, so only the load event can appear in the log.
  LogCapture log;
  w.Step(AdWorld::Ticks(0.5));
  EXPECT_EQ(text, "ready" + kRequestText + "\tHandleOnAdLoaded()");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"HandleAdLoaded event received"});
}

TEST(GoogleMobileAdsDemoScript, InitialisationErrorIsAppendedFirst) {
  AdWorld w(std::make_unique<test::RefusingAdNetwork>());
  std::string text;
  BuildGoogleMobileAdsDemoScene(w.world, text);
  w.Step();
  EXPECT_EQ(text, "\tex: refused" + kRequestText);
}

TEST(GoogleMobileAdsDemoScript, FailedLoadAppendsNothing) {
  AdSettings off;
  off.enabled = false;
  AdWorld w(off);
  std::string text;
  BuildGoogleMobileAdsDemoScene(w.world, text);
  LogCapture log;
  // A full second is twice the half second in which the banner loads above, so a late message
  // would show.
  w.Step(AdWorld::Ticks(1.0));
  EXPECT_EQ(text, kRequestText);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace sky
