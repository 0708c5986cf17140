/*
 * Drives the interstitial component through a scripted ad network in a stepped world, comparing
 * its log line by line and watching which scene is active. AdsScene builds scene 1 with the
 * component in it, and the network's events then arrive on later steps, so the tests count ticks
 * to pin down when a thing happens. The parameterised suite brings an ad to its end in three ways,
 * each with and without `quit`, and checks that a reload into scene 0 follows half a second later
 * only with it.
 */
#include "ads/google_interstitial_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/game_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/ad_world.h"
#include "platform/log.h"
#include "platform/node.h"

namespace sky {
namespace {

using test::AdWorld;
using Lines = std::vector<std::string>;

const Lines kRequestLines = {
    "\tRequestInterstitial()",
    "Beforeeeeeee",
    "Afterrrrrrr",
    "\tRequestInterstitial() before build request",
    "\tEndRequestInterstitial() after build request",
    "\tEndRequestInterstitial()",
};

// Scene 1 holds the ad component (and a game manager when asked); scene 0 is the menu the
// game reloads into.
struct AdsScene : AdWorld {
  explicit AdsScene(std::unique_ptr<AdNetwork> network, bool with_game_manager = false)
      : AdWorld(std::move(network)) {
    world.RegisterScene(0, [](World& w) { w.CreateNode("Menu"); });
    // The builder writes through `this`, so the fixture must stay where it was constructed for as
    // long as the world may build scene 1.
    world.RegisterScene(1, [this, with_game_manager](World& w) {
      ads_component = &w.CreateNode("Ads").AddComponent<GoogleInterstitialAds>();
      if (!with_game_manager) return;
      Node& node = w.CreateNode("GameManager");
      node.AddComponent<GameManager>();
      game_manager_node = &node;
    });
    world.LoadSceneNow(1);
  }
  explicit AdsScene(AdSettings settings = {})
      : AdsScene(std::make_unique<AdNetwork>(std::move(settings))) {}

  // Steps until the interstitial requested at start-up has loaded.
  void StepUntilLoaded() { Step(1 + Ticks(ads->Settings().load_delay)); }

  // These initialisers run before the constructor body, so the pointers that LoadSceneNow(1) fills
  // in there are kept. The game manager's node stays null unless it was asked for.
  GoogleInterstitialAds* ads_component = nullptr;
  Node* game_manager_node = nullptr;
};

TEST(GoogleInterstitialAds, RequestsAtStartUpAndLogsTheLoad) {
  LogCapture log;
  AdsScene w;
  EXPECT_TRUE(log.Lines().empty());
  w.Step();
  EXPECT_EQ(log.Lines(), kRequestLines);
  ASSERT_TRUE(w.ads_component->interstitialView);
  EXPECT_EQ(w.ads_component->interstitialView->AdUnitId(), w.ads->Settings().interstitial_ad_unit);
  EXPECT_FALSE(w.ads_component->IsInterstitialLoaded());
  log.Clear();
  // The load takes half a second from the request, so one tick short of that nothing may be logged
  // yet; the next single step must bring both lines.
  w.Step(AdWorld::Ticks(0.5) - 1);
  EXPECT_TRUE(log.Lines().empty());
  w.Step();
  EXPECT_EQ(log.Lines(), (Lines{"HandleAdLoaded event received", "\tHandleOnAdLoaded()"}));
  EXPECT_TRUE(w.ads_component->IsInterstitialLoaded());
}

TEST(GoogleInterstitialAds, InitialisationErrorIsLoggedAndTheRequestGoesOn) {
  LogCapture log;
  AdsScene w(std::make_unique<test::RefusingAdNetwork>());
  w.Step();
  // The refusal is logged ahead of the request lines, which must then follow complete and in their
  // usual order.
  Lines expected = {"\tex: refused"};
  expected.insert(expected.end(), kRequestLines.begin(), kRequestLines.end());
  EXPECT_EQ(log.Lines(), expected);
  w.StepUntilLoaded();
  EXPECT_TRUE(w.ads_component->IsInterstitialLoaded());
}

TEST(GoogleInterstitialAds, WithoutAnAdNetworkThereIsNoAd) {
  LogCapture log;
  // Braces are needed here: with parentheses this line would declare a function instead of a
  // fixture.
  AdsScene w{std::unique_ptr<AdNetwork>()};
  w.Step(AdWorld::Ticks(1.0));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(w.ads_component->interstitialView);
  EXPECT_FALSE(w.ads_component->ShowInterstitial());
}

TEST(GoogleInterstitialAds, ShownAdLogsOpenedAndClosed) {
  AdsScene w;
  w.StepUntilLoaded();
  // Capturing starts after the load, so the request and load lines stay out of the comparison.
  LogCapture log;
  ASSERT_TRUE(w.ads_component->ShowInterstitial());
  // Showing logs nothing by itself; the opened event comes with the next step, which also finds
  // the world suspended and the ad no longer counted as loaded.
  EXPECT_TRUE(log.Lines().empty());
  w.Step();
  EXPECT_EQ(log.Lines(), (Lines{"HandleAdOpened event received", "\tHandleOnAdOpened()"}));
  EXPECT_TRUE(w.world.IsSuspended());
  EXPECT_FALSE(w.ads_component->IsInterstitialLoaded());
}

// What ends an ad's life, and whether the run then ends with a reload.
enum class Trigger { kShowAndClose, kFailToLoad, kShowUnloaded };

struct EndCase {
  const char* name;
  Trigger trigger;
  bool quit;
  Lines lines;  // logged by the trigger
  bool reloads;
};

// GoogleTest finds this by argument lookup and prints a failing case by its name.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class GoogleInterstitialAdsEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(GoogleInterstitialAdsEnd, ReloadsTheGameHalfASecondLaterOnlyWithQuit) {
  const EndCase& c = GetParam();
  AdSettings settings;
  // Only a shown ad needs a load that succeeds; the other two triggers rely on the load failing.
  settings.enabled = c.trigger == Trigger::kShowAndClose;
  AdsScene w(settings);
  LogCapture log;
  switch (c.trigger) {
    case Trigger::kShowAndClose:
      w.StepUntilLoaded();
      // Set before the ad closes, as the close is what must find it.
      w.ads_component->quit = c.quit;
      ASSERT_TRUE(w.ads_component->ShowInterstitial());
      w.Step();
      ASSERT_TRUE(w.ads->Close());
      log.Clear();
      w.Step();
      break;
    case Trigger::kFailToLoad:
      // Set before the first step, because the failure itself is the trigger and arrives on the
      // second.
      w.ads_component->quit = c.quit;
      w.Step();
      log.Clear();
      w.Step();  // the failure arrives
      break;
    case Trigger::kShowUnloaded:
      // The load failure passes while `quit` is still unset, so it starts no reload, and a later
      // one can come only from the failed show.
      w.Step(2);
      w.ads_component->quit = c.quit;
      log.Clear();
      EXPECT_FALSE(w.ads_component->ShowInterstitial());
      break;
  }
  EXPECT_EQ(log.Lines(), c.lines);
  // Stops one tick short of half a second, where scene 1 must still be active; the single step
  // after it lands on the moment of the reload.
  w.Step(AdWorld::Ticks(0.5) - 1);
  EXPECT_EQ(w.world.ActiveSceneIndex(), 1);
  EXPECT_NE(w.world.Find("Ads"), nullptr);
  w.Step();
  EXPECT_EQ(w.world.ActiveSceneIndex(), c.reloads ? 0 : 1);
  EXPECT_EQ(w.world.Find("Menu") != nullptr, c.reloads);
  if (c.reloads) return;
  // Waits well beyond the half second, so that a reload that is merely late also fails the case.
  w.Step(AdWorld::Ticks(2.0));
  EXPECT_EQ(w.world.ActiveSceneIndex(), 1);
}

const Lines kClosedLines = {"HandleAdClosed event received", "\tHandleOnAdClosed()"};

// `reloads` equals `quit` in each case, whichever trigger ends the ad. The names become part of
// the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    GoogleInterstitialAds, GoogleInterstitialAdsEnd,
    ::testing::Values(
        EndCase{"ClosedAfterTheRun", Trigger::kShowAndClose, true, kClosedLines, true},
        EndCase{"ClosedAtALevelUp", Trigger::kShowAndClose, false, kClosedLines, false},
        EndCase{"FailedToLoadAfterTheRun", Trigger::kFailToLoad, true, {}, true},
        EndCase{"FailedToLoadInPlay", Trigger::kFailToLoad, false, {}, false},
        EndCase{"FailedToShowAfterTheRun", Trigger::kShowUnloaded, true, {}, true},
        EndCase{"FailedToShowInPlay", Trigger::kShowUnloaded, false, {}, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(GoogleInterstitialAds, ClosingAfterTheRunDestroysTheGameManagersNode) {
  AdsScene w(std::make_unique<AdNetwork>(), true);
  if (!GameManager::Instance()) {
    GTEST_SKIP() << "GameManager does not become the singleton on this branch yet";
  }
  // A weak handle can be asked after the node is gone, which the fixture's raw pointer cannot.
  const Weak<Node> manager(w.game_manager_node);
  w.StepUntilLoaded();
  w.ads_component->quit = true;
  ASSERT_TRUE(w.ads_component->ShowInterstitial());
  w.Step();
  EXPECT_TRUE(manager);
  ASSERT_TRUE(w.ads->Close());
  // One step after the close the node must already be gone, well before the half second that the
  // reload takes.
  w.Step();
  EXPECT_FALSE(manager);
}

}  // namespace
}  // namespace sky
