#include <gtest/gtest.h>

#include "ad_world.h"
#include "platform/ads/ad_network.h"
#include "platform/node.h"

namespace sky {
namespace {

using test::AdWorld;

// Counts what the game would do: frame ticks, a scaled and a real-time wait of one second,
// a delayed call after one second, and pointer releases.
class Clockwork : public Component {
 public:
  int updates = 0;
  int releases = 0;
  bool scaled_done = false;
  bool real_done = false;
  bool delayed_done = false;

  void Start() override {
    StartSequence(Scaled());
    StartSequence(Real());
    Invoke("Delayed", 1.0f);
  }
  void Update() override {
    ++updates;
    if (GetWorld().GetPointer().released) ++releases;
  }
  void Delayed() { delayed_done = true; }
  OperationTable Operations() const override {
    static constexpr Operation kOperations[] = {SKY_OPERATION(Clockwork, Delayed)};
    return kOperations;
  }

 private:
  Sequence Scaled() {
    co_await WaitSeconds{1.0f};
    scaled_done = true;
  }
  Sequence Real() {
    co_await WaitRealtime{1.0f};
    real_done = true;
  }
};

// The clockwork runs from the first tick; the ad is on screen and has opened.
struct AdUp : AdWorld {
  AdUp() {
    ad->LoadAd({});
    Step(Ticks(0.5));
    EXPECT_TRUE(ad->Show());
    Step();
  }
  Clockwork& clock = world.CreateNode("clock").AddComponent<Clockwork>();
  std::unique_ptr<InterstitialAd> ad = ads->CreateInterstitial("unit");
};

TEST(AdSuspension, GameWaitsWhileTheInterstitialIsUpAndRealTimeGoesOn) {
  AdUp w;
  ASSERT_TRUE(w.world.IsSuspended());
  const int updates = w.clock.updates;
  const double scaled = w.world.GetTime().time;
  const double real = w.world.GetTime().realtime;
  w.Step(AdWorld::Ticks(5.0));
  EXPECT_EQ(w.clock.updates, updates);
  EXPECT_FALSE(w.clock.scaled_done);
  EXPECT_FALSE(w.clock.real_done);
  EXPECT_FALSE(w.clock.delayed_done);
  EXPECT_EQ(w.world.GetTime().time, scaled);
  EXPECT_DOUBLE_EQ(w.world.GetTime().realtime, real + 5.0);

  ASSERT_TRUE(w.ads->Close());
  w.Step();  // the closing tick is still one of the ad's
  EXPECT_FALSE(w.world.IsSuspended());
  EXPECT_EQ(w.clock.updates, updates);
  w.Step();
  EXPECT_EQ(w.clock.updates, updates + 1);
  EXPECT_TRUE(w.clock.real_done);  // its second passed behind the ad
  EXPECT_FALSE(w.clock.scaled_done);
  // Scaled time resumes where it stopped: about half a second of play was left.
  w.Step(AdWorld::Ticks(0.5));
  EXPECT_TRUE(w.clock.scaled_done);
  EXPECT_TRUE(w.clock.delayed_done);
}

TEST(AdSuspension, TheTapThatClosesTheAdDoesNotReachTheGame) {
  AdUp w;
  w.Step(AdWorld::Ticks(3.0));
  const ScreenRect control = w.ads->Overlay().close_control;
  ASSERT_TRUE(w.ads->Overlay().close_available);
  w.pointer.next.released = true;
  w.pointer.next.position = (control.min + control.max) * 0.5f;
  w.Step();
  ASSERT_FALSE(w.ads->Overlay().visible);
  w.Step(3);
  EXPECT_EQ(w.clock.releases, 0);
}

}  // namespace
}  // namespace sky
