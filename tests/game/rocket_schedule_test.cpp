/*
 * Drives the game manager's RocketCortn and GunHolderCo sequences frame by frame against scripted
 * random draws. A test pushes each draw with its range and result, starts the sequence, steps the
 * world, then reads the rocket, guns, gauges or log. Draws must be pushed before the frame that
 * takes them, and a sequence must be stopped before the next case scripts its own. Lanes count
 * from 1, and 0 stands for none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_manager.h"
#include "helpers/hazards_rig.h"

namespace sky {
namespace {

class RocketScheduleTest : public test::HazardsRig {
 protected:
  // Steps until the scripted draws run out; the scaled time of each draw, in seconds from
  // the start of the sequence.
  std::vector<double> DrawTimes(double start, int frames) {
    std::vector<double> times;
    size_t pending = random.Pending();
    for (int i = 0; i < frames && pending > 0; ++i) {
      Step();
      // A drop in the pending count marks a draw, so times are exact to one frame, and two draws
      // within one frame would give a single entry.
      if (random.Pending() < pending) times.push_back(world.GetTime().time - start);
      pending = random.Pending();
    }
    return times;
  }
  Node& RocketNode() const { return rocket->GetNode(); }
};

TEST_F(RocketScheduleTest, TheRollPicksTheStrikeLaneAndItsStartPosition) {
  struct Case {
    int32_t roll;
    int32_t lane;  // 0: no strike
  };
  // Rolls below 25 strike, in lane roll % 3 + 1: 24 gives lane 1, 22 gives lane 2, 23 gives lane
  // 3, while 25 and up give no strike.
  const Case cases[] = {{0, 1}, {3, 1}, {24, 1}, {1, 2},  {4, 2}, {22, 2},
                        {2, 3}, {5, 3}, {23, 3}, {25, 0}, {99, 0}};
  const glm::vec3 start[] = {{-2.0f, -1.42f, 4.92f}, {0.0f, -1.42f, 6.6f}, {2.0f, -1.42f, 4.92f}};
  gm->tuto_4_rocket = true;
  for (const Case& c : cases) {
    SCOPED_TRACE("roll " + std::to_string(c.roll));
    // Clears what the last case left, so a stale lane or position cannot satisfy the checks below.
    RocketNode().SetActive(false);
    RocketNode().SetLocalPosition({9.0f, 9.0f, 9.0f});
    rocket->target = 0;
    random.Push(0, 100, c.roll);
    gm->StartSequence(gm->RocketCortn());
    StepSeconds(2.0);
    ASSERT_EQ(random.Pending(), 0u);
    EXPECT_EQ(RocketNode().ActiveSelf(), c.lane != 0);
    if (c.lane != 0) {
      EXPECT_EQ(rocket->target, c.lane);
      EXPECT_EQ(RocketNode().LocalPosition(), start[c.lane - 1]);
    } else {
      EXPECT_EQ(rocket->target, 0);
    }
    // A sequence left running would take draws meant for the next case.
    gm->StopAllSequences();
  }
  EXPECT_EQ(random.Error(), "");
}

TEST_F(RocketScheduleTest, RollsComeEverySixSecondsAndEighteenAfterAStrike) {
  gm->tuto_4_rocket = true;
  for (const int32_t roll : {60, 30, 7, 50, 0}) random.Push(0, 100, roll);
  const double start = world.GetTime().time;
  gm->StartSequence(gm->RocketCortn());
  const std::vector<double> times = DrawTimes(start, 60 * 60);
  // 60 and 30 miss, so the next rolls follow 6 s later, at 8 and 14; 7 strikes, which puts the
  // next at 14 + 18 = 32; 50 misses, giving 38.
  const double expected[] = {2, 8, 14, 32, 38};
  ASSERT_EQ(times.size(), 5u);
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 0.05) << i;
  EXPECT_EQ(random.Error(), "");
}

TEST_F(RocketScheduleTest, OnlyTheFirstStrikeOfANewPlayerAsksForTheRocketPage) {
  // Roll 2 strikes lane 3 and roll 0, 18 s later, lane 1, so the target checked at the end proves
  // the second strike happened.
  random.Push(0, 100, 2);
  random.Push(0, 100, 0);
  gm->StartSequence(gm->RocketCortn());
  StepSeconds(2.0);
  EXPECT_EQ(log.CountPrefix("TutoEnableCo(3,0)"), 1);
  Step();  // a wait of 0 seconds still ends on the next frame
  EXPECT_TRUE(gm->tuto_4_rocket);
  EXPECT_TRUE(gm->tutorialPanel->Child(3).ActiveSelf());
  EXPECT_EQ(world.GetTime().time_scale, 1.0f) << "the rocket page does not freeze play";
  RocketNode().SetActive(false);
  StepSeconds(18.0);
  EXPECT_EQ(random.Pending(), 0u);
  EXPECT_EQ(rocket->target, 1);
  EXPECT_EQ(log.CountPrefix("TutoEnableCo("), 1);
}

class GunHolderTest : public test::HazardsRig {
 protected:
  // Steps until gun k is back in play; its scaled time from now, or -1.
  double SecondsUntilBack(int k, double limit) {
    const double start = world.GetTime().time;
    for (int i = 0; i < static_cast<int>(limit * 60.0); ++i) {
      Step();
      if (GunAt(k).GetNode().ActiveSelf()) return world.GetTime().time - start;
    }
    return -1;
  }
};

TEST_F(GunHolderTest, AKnockedOutGunReturnsAboutTenSecondsLaterOnAFreeLane) {
  struct Case {
    int32_t partner_lane;
    int32_t roll;
    int32_t lane;
  };
  // The roll names lane roll + 1, and a taken lane passes to the next one, with 3 wrapping to 1:
  // partner in 3 with roll 2 gives lane 1.
  const Case cases[] = {{2, 0, 1}, {2, 1, 3}, {2, 2, 3}, {1, 0, 2}, {3, 2, 1}, {3, 1, 2}};
  const glm::vec3 rest[] = {{-1.95f, 0.2f, 2.07f}, {0.0f, 0.2f, 3.58f}, {1.95f, 0.2f, 2.07f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("partner in " + std::to_string(c.partner_lane) + ", roll " +
                 std::to_string(c.roll));
    PlaceGun(0, c.partner_lane);
    rocket->target = 0;
    PlaceGun(1, c.partner_lane);
    rocket->target = c.partner_lane;
    rocket->GetNode().SetActive(true);
    GunAt(0).location = 0;  // only gun 1 stands in the strike lane
    rocket->DisableChildrens();
    // Gun 0 gets its lane back before the sequence starts, because the expected lanes count it as
    // taken.
    GunAt(0).location = c.partner_lane;
    ASSERT_FALSE(GunAt(1).GetNode().ActiveSelf());
    random.Push(0, 3, c.roll);
    gm->StartSequence(gm->GunHolderCo());
    // The 12 s limit leaves room for a late return; a gun that never comes back yields -1 and
    // fails here.
    EXPECT_NEAR(SecondsUntilBack(1, 12.0), 10.0, 0.15);
    EXPECT_EQ(GunAt(1).location, c.lane);
    EXPECT_EQ(GunAt(1).GetNode().LocalPosition(), rest[c.lane - 1]);
    EXPECT_EQ(Gauge(1).FillAmount(), 1.0f);
    EXPECT_TRUE(GunAt(0).GetNode().ActiveSelf());
    gm->StopAllSequences();
  }
  EXPECT_EQ(random.Error(), "");
}

TEST_F(GunHolderTest, TheUnlockedSecondGunComesInAtTheFirstStep) {
  PlaceGun(0, 1);
  // A full gauge leaves nothing to refill, so the gun skips the ten-second wait.
  Gauge(1).SetFillAmount(1.0f);
  random.Push(0, 3, 0);  // lane 1 is taken: lane 2
  gm->StartSequence(gm->GunHolderCo());
  // The tolerance is shorter than a frame, so a return one frame early or late fails.
  EXPECT_NEAR(SecondsUntilBack(1, 1.0), 0.05, 0.001);
  EXPECT_EQ(GunAt(1).location, 2);
  EXPECT_EQ(random.Error(), "");
}

TEST_F(GunHolderTest, WithBothGunsOutTheGaugesFillButNoGunReturns) {
  PlaceGun(0, 0);
  Gauge(0).SetFillAmount(0.5f);
  gm->StartSequence(gm->GunHolderCo());
  // Longer than the ten seconds or so a knocked-out gun needs, so the half-filled gauge has time
  // to reach 1.
  StepSeconds(12.0);
  EXPECT_FALSE(GunAt(0).GetNode().ActiveSelf());
  EXPECT_FALSE(GunAt(1).GetNode().ActiveSelf());
  EXPECT_EQ(Gauge(0).FillAmount(), 1.0f);
  EXPECT_EQ(random.Pending(), 0u);
}

}  // namespace
}  // namespace sky
