/*
 * Drives a simulated ad network tick by tick and checks when ads load, fail, open and close. Calls
 * such as LoadAd, Show and Close change the network's state between ticks, and the events they
 * lead to are raised during a later World tick, so the tests compare the recorded events before
 * and after a Step. One interstitial at a time holds the screen, which the overlay reports and
 * which suspends the world. Delays are turned into whole ticks of 1/64 s, and many tests stop one
 * tick short to pin down the exact tick.
 */
#include "platform/ads/ad_network.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ad_world.h"

namespace sky {
namespace {

using test::AdWorld;
using Events = std::vector<std::string>;

// Writes down the events an ad raises, in order.
struct Recorder {
  // The handlers capture this, so a Recorder must stay at its address and outlive any event the ad
  // can still raise.
  explicit Recorder(Ad& ad) {
    ad.loaded.Subscribe([this](const Ad&, const AdEventArgs&) { events.push_back("loaded"); });
    ad.failed_to_load.Subscribe(
        [this](const Ad&, const AdFailedToLoadEventArgs&) { events.push_back("failed"); });
    ad.opening.Subscribe([this](const Ad&, const AdEventArgs&) { events.push_back("opening"); });
    ad.closed.Subscribe([this](const Ad&, const AdEventArgs&) { events.push_back("closed"); });
  }
  Events events;
};

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
AdSettings Settings(void (*change)(AdSettings&)) {
  AdSettings settings;
  change(settings);
  return settings;
}

// A world with one interstitial that has finished loading.
struct Loaded : AdWorld {
  // The AdWorld base and then the members ad and recorder are built before this body runs, so the
  // recorder already listens when loading starts. Destruction goes the other way, and the ad is
  // gone before its network.
  explicit Loaded(AdSettings settings = {}) : AdWorld(std::move(settings)) {
    ad->LoadAd({});
    Step(Ticks(ads->Settings().load_delay));
  }
  std::unique_ptr<InterstitialAd> ad = ads->CreateInterstitial("unit");
  Recorder recorder{*ad};
};

TEST(AdNetwork, InterstitialLoadsAfterItsDelayAtATick) {
  AdWorld w;
  auto ad = w.ads->CreateInterstitial("unit");
  Recorder recorder(*ad);
  ad->LoadAd({});
  EXPECT_TRUE(recorder.events.empty());
  // Half a second is 0.5 * 64 = 32 ticks: 31 pass in silence and the 32nd raises the event.
  w.Step(AdWorld::Ticks(0.5) - 1);
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_FALSE(ad->IsLoaded());
  w.Step();
  EXPECT_EQ(recorder.events, Events{"loaded"});
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(ad->AdUnitId(), "unit");
}

TEST(AdNetwork, AdsOffFailEveryLoadAtTheNextTick) {
  AdWorld w(Settings([](AdSettings& s) { s.enabled = false; }));
  auto interstitial = w.ads->CreateInterstitial("unit");
  auto banner = w.ads->CreateBanner("banner", AdSize::Banner(), AdPosition::kTop);
  Recorder interstitial_events(*interstitial);
  Recorder banner_events(*banner);
  interstitial->LoadAd({});
  banner->LoadAd({});
  EXPECT_TRUE(interstitial_events.events.empty());
  w.Step();
  // Another 320 ticks show that the failure is raised once and that no late load follows it.
  w.Step(AdWorld::Ticks(5));
  EXPECT_EQ(interstitial_events.events, Events{"failed"});
  EXPECT_EQ(banner_events.events, Events{"failed"});
  EXPECT_FALSE(interstitial->IsLoaded());
  EXPECT_FALSE(interstitial->Show());
}

// The player's switch: a loaded ad no longer counts as loaded, new loads fail; switched on
// again, loads are served, and the command line's "off" still wins over it.
TEST(AdNetwork, ThePlayersSwitchHoldsBackLoadedAdsAndNewLoads) {
  Loaded w;
  w.ads->Allow(false);
  EXPECT_FALSE(w.ad->IsLoaded());
  EXPECT_FALSE(w.ad->Show());
  auto next = w.ads->CreateInterstitial("unit");
  Recorder recorder(*next);
  next->LoadAd({});
  w.Step(AdWorld::Ticks(1));
  EXPECT_EQ(recorder.events, Events{"failed"});
  w.ads->Allow(true);
  // The ad kept its load while held back, so it counts as loaded again without a second LoadAd.
  EXPECT_TRUE(w.ad->IsLoaded());

  AdWorld off(Settings([](AdSettings& s) { s.enabled = false; }));
  off.ads->Allow(true);
  EXPECT_FALSE(off.ads->Serves());
}

TEST(AdNetwork, ShownInterstitialOpensAtTheNextTickAndClosesAtTheTickAfterClose) {
  Loaded w;
  EXPECT_FALSE(w.ads->Overlay().visible);
  ASSERT_TRUE(w.ad->Show());
  EXPECT_EQ(w.recorder.events, Events{"loaded"});
  // The overlay is up as soon as Show returns, although the opening event waits for the tick.
  EXPECT_TRUE(w.ads->Overlay().visible);
  EXPECT_FALSE(w.ad->IsLoaded());
  w.Step();
  EXPECT_EQ(w.recorder.events, (Events{"loaded", "opening"}));
  EXPECT_TRUE(w.ads->Close());
  EXPECT_EQ(w.recorder.events, (Events{"loaded", "opening"}));
  w.Step();
  EXPECT_EQ(w.recorder.events, (Events{"loaded", "opening", "closed"}));
  EXPECT_FALSE(w.ads->Overlay().visible);
  EXPECT_FALSE(w.ads->Close());
  EXPECT_FALSE(w.ad->Show());  // an interstitial is shown once
}

TEST(AdNetwork, CloseBeforeOpeningStillOpensFirst) {
  Loaded w;
  ASSERT_TRUE(w.ad->Show());
  // Close is accepted before the opening event has been raised, but the two events still take a
  // tick each, so a listener never gets closed without opening.
  EXPECT_TRUE(w.ads->Close());
  w.Step();
  EXPECT_EQ(w.recorder.events, (Events{"loaded", "opening"}));
  w.Step();
  EXPECT_EQ(w.recorder.events, (Events{"loaded", "opening", "closed"}));
}

TEST(AdNetwork, AutoCloseClosesAfterItsRealTime) {
  Loaded w(Settings([](AdSettings& s) { s.auto_close = 1.0; }));
  ASSERT_TRUE(w.ad->Show());
  // The second counts from Show, not from the opening event: opening comes at tick 1 and closed at
  // tick 64.
  w.Step(AdWorld::Ticks(1.0) - 1);
  EXPECT_EQ(w.recorder.events, (Events{"loaded", "opening"}));
  w.Step();
  EXPECT_EQ(w.recorder.events, (Events{"loaded", "opening", "closed"}));
}

TEST(AdNetwork, ShowFailsUnlessLoadedAndTheScreenIsFree) {
  AdWorld w;
  auto first = w.ads->CreateInterstitial("first");
  auto second = w.ads->CreateInterstitial("second");
  Recorder second_events(*second);
  EXPECT_FALSE(second->Show());  // never loaded
  first->LoadAd({});
  second->LoadAd({});
  EXPECT_FALSE(second->Show());  // still loading
  w.Step(AdWorld::Ticks(0.5));
  ASSERT_TRUE(first->Show());
  EXPECT_FALSE(second->Show());  // the screen is taken
  EXPECT_TRUE(second->IsLoaded());
  // Destroy gives up the screen at once. The refused Show above did not use up the second ad, so
  // it can be shown without another load.
  first->Destroy();
  EXPECT_FALSE(first->Show());
  EXPECT_TRUE(second->Show());
  w.Step();
  EXPECT_EQ(second_events.events, (Events{"loaded", "opening"}));
  EXPECT_EQ(w.ads->Overlay().ad_unit_id, "second");
}

TEST(AdNetwork, DestroyingTheAdOnScreenResumesTheWorldWithoutClosed) {
  Loaded w;
  ASSERT_TRUE(w.ad->Show());
  w.Step();
  EXPECT_TRUE(w.world.IsSuspended());
  w.ad->Destroy();
  EXPECT_FALSE(w.ads->Overlay().visible);
  w.Step();
  // The world is checked after one more tick, and the closed event stays out because the ad was
  // destroyed, not closed.
  EXPECT_FALSE(w.world.IsSuspended());
  EXPECT_EQ(w.recorder.events, (Events{"loaded", "opening"}));
}

TEST(AdNetwork, FreeingTheAdOnScreenResumesTheWorld) {
  Loaded w;
  ASSERT_TRUE(w.ad->Show());
  w.Step();
  // Here the ad is freed without a call to Destroy first, so its destruction alone has to release
  // the screen and the suspension.
  w.ad.reset();
  w.Step();
  EXPECT_FALSE(w.world.IsSuspended());
  EXPECT_FALSE(w.ads->Overlay().visible);
}

TEST(AdNetwork, CallsFromHandlersAreAnsweredAtTheNextTick) {
  AdWorld w;
  auto ad = w.ads->CreateInterstitial("unit");
  Recorder recorder(*ad);
  // The recorder subscribed before these handlers, so it notes each event before the handler
  // reacts to it.
  ad->loaded.Subscribe([&](const Ad&, const AdEventArgs&) { EXPECT_TRUE(ad->Show()); });
  ad->opening.Subscribe([&](const Ad&, const AdEventArgs&) { EXPECT_TRUE(w.ads->Close()); });
  bool initialised = false;
  w.ads->Initialize([&] { initialised = true; });
  ad->LoadAd({});
  EXPECT_FALSE(initialised);
  w.Step();
  EXPECT_TRUE(initialised);
  // One tick has already passed, so these 31 end on tick 32, where the ad loads. Show called
  // inside that event opens the ad on tick 33, and Close called inside opening closes it on tick
  // 34.
  w.Step(AdWorld::Ticks(0.5) - 1);
  EXPECT_EQ(recorder.events, Events{"loaded"});
  w.Step();
  EXPECT_EQ(recorder.events, (Events{"loaded", "opening"}));
  w.Step();
  EXPECT_EQ(recorder.events, (Events{"loaded", "opening", "closed"}));
}

TEST(AdNetwork, OverlayTellsWhichAdIsUpAndWhenItsCloseControlAppears) {
  Loaded w;
  ASSERT_TRUE(w.ad->Show());
  // The control appears 3 s after Show, at tick 3 * 64 = 192, so at tick 191 it is still
  // unavailable.
  w.Step(AdWorld::Ticks(3.0) - 1);
  AdOverlay overlay = w.ads->Overlay();
  EXPECT_TRUE(overlay.visible);
  EXPECT_FALSE(overlay.close_available);
  EXPECT_EQ(overlay.ad_unit_id, "unit");
  EXPECT_EQ(overlay.impression, 1);
  w.Step();
  overlay = w.ads->Overlay();
  EXPECT_TRUE(overlay.close_available);
  // In the top right corner, on screen.
  const Screen& screen = w.world.GetScreen();
  // Top means a large y here: screen coordinates grow upwards from the bottom.
  EXPECT_GT(overlay.close_control.min.x, static_cast<float>(screen.width) / 2.0f);
  EXPECT_GT(overlay.close_control.min.y, static_cast<float>(screen.height) / 2.0f);
  EXPECT_LE(overlay.close_control.max.x, static_cast<float>(screen.width));
  EXPECT_LE(overlay.close_control.max.y, static_cast<float>(screen.height));
  EXPECT_LT(overlay.close_control.min.x, overlay.close_control.max.x);

  ASSERT_TRUE(w.ads->Close());
  w.Step();
  auto next = w.ads->CreateInterstitial("next");
  next->LoadAd({});
  w.Step(AdWorld::Ticks(0.5));
  ASSERT_TRUE(next->Show());
  // The count belongs to the network, not the ad, and goes up at Show, before any further tick.
  EXPECT_EQ(w.ads->Overlay().impression, 2);
  EXPECT_EQ(w.ads->Overlay().ad_unit_id, "next");
}

struct TapCase {
  const char* name;
  // Time of the tick that sees the tap, counted from Show.
  double seconds_after_show;
  bool on_control;
  bool closes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TapCase.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class CloseControlTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(CloseControlTap, ClosesOnlyWhenTheControlIsUpAndHit) {
  const TapCase& c = GetParam();
  Loaded w;
  ASSERT_TRUE(w.ad->Show());
  // Stops one tick early so that the tap falls on the wanted tick: 2.5 s is tick 160 and 3.0 s is
  // tick 192.
  w.Step(AdWorld::Ticks(c.seconds_after_show) - 1);
  // Read a tick before the control can be available, so the overlay has to report its place ahead
  // of time.
  const ScreenRect control = w.ads->Overlay().close_control;
  const glm::vec2 centre = (control.min + control.max) * 0.5f;
  w.pointer.next.released = true;
  w.pointer.next.position = c.on_control ? centre : glm::vec2(10.0f, 10.0f);
  w.Step();
  EXPECT_EQ(w.ads->Overlay().visible, !c.closes);
  // A tap closes the ad within the tick that sees it, so closed is already the last event.
  EXPECT_EQ(w.recorder.events.back(), c.closes ? "closed" : "opening");
}

// The names become part of the test names, which is why they hold no spaces.
INSTANTIATE_TEST_SUITE_P(AdNetwork, CloseControlTap,
                         ::testing::Values(TapCase{"OnTheControlBeforeItAppears", 2.5, true, false},
                                           TapCase{"BesideTheControl", 3.0, false, false},
                                           TapCase{"OnTheControlOnceItAppears", 3.0, true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(AdNetwork, BannerKeepsItsPlaceAndLoadsAfterTheDelay) {
  AdWorld w;
  auto banner = w.ads->CreateBanner("banner", AdSize::Banner(), AdPosition::kTop);
  Recorder recorder(*banner);
  EXPECT_EQ(banner->AdUnitId(), "banner");
  EXPECT_EQ(banner->Position(), AdPosition::kTop);
  EXPECT_EQ(banner->Size().width, AdSize::Banner().width);
  EXPECT_EQ(banner->Size().height, AdSize::Banner().height);
  banner->LoadAd({});
  w.Step(AdWorld::Ticks(0.5) - 1);
  EXPECT_TRUE(recorder.events.empty());
  w.Step();
  EXPECT_EQ(recorder.events, Events{"loaded"});
  EXPECT_FALSE(w.ads->Overlay().visible);
}

}  // namespace
}  // namespace sky
