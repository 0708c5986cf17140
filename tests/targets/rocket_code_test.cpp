/*
 * Drives the rocket's strike by calling its operations by name in the rig's scene, then reads back
 * node visibility, gun state and gauges. One test tries gun places against target lanes, the other
 * runs the operations in the order of a whole strike, where each step works on the state the last
 * one left.
 */
#include "targets/rocket_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/hazards_rig.h"

namespace sky {
namespace {

using Lines = std::vector<std::string>;

class RocketCodeTest : public test::HazardsRig {
 protected:
  RocketCodeTest() { rocket->GetNode().SetActive(true); }
  bool Shown(int child) const { return rocket->GetNode().Child(child).ActiveSelf(); }
};

TEST_F(RocketCodeTest, TheImpactKnocksOutTheGunsTheirLocationPutsInTheStrikeLane) {
  struct Case {
    const char* name;
    int32_t gun0, gun1;
    bool moving;  // gun 0 has started a move to its location
    int32_t target;
    bool gun0_out, gun1_out;
  };
  // A moving gun counts where its location already points. With location 1 and target 1 it is hit
  // while still entering; with location 2 and target 1 it escapes although it has barely left.
  const Case cases[] = {
      {"a gun at rest in the lane", 2, 3, false, 2, true, false},
      {"the second gun", 2, 3, false, 3, false, true},
      {"a gun that started to enter the lane", 1, 3, true, 1, true, false},
      {"a gun that started to leave the lane", 2, 3, true, 1, false, false},
      {"an empty lane", 2, 3, false, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceGun(0, c.gun0);
    PlaceGun(1, c.gun1);
    GunAt(0).inAnimation = c.moving;
    // A gun knocked out in the previous case left its gauge at 0, and a survivor is expected to
    // read 1.
    for (int k = 0; k < 2; ++k) Gauge(k).SetFillAmount(1.0f);
    rocket->target = c.target;
    ASSERT_TRUE(rocket->Call("DisableChildrens"));
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    const bool out[] = {c.gun0_out, c.gun1_out};
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE("gun " + std::to_string(k));
      EXPECT_EQ(GunAt(k).GetNode().ActiveSelf(), !out[k]);
      EXPECT_EQ(Gauge(k).FillAmount(), out[k] ? 0.0f : 1.0f);
      if (out[k]) {
        EXPECT_EQ(GunAt(k).location, 0);
        EXPECT_FALSE(GunAt(k).inAnimation);
      }
    }
  }
}

TEST_F(RocketCodeTest, TheStrikeShowsItsDestructionAndEndsReadyForTheNext) {
  // Gun 0 stands outside lane 1, so it must survive the whole strike.
  PlaceGun(0, 2);
  rocket->target = 1;
  for (const char* operation : {"RocketSoundOn", "DisableChildrens", "ActiveDesObj"}) {
    ASSERT_TRUE(rocket->Call(operation)) << operation;
  }
  EXPECT_TRUE(Shown(2));
  ASSERT_TRUE(rocket->Call("DisableThis"));
  EXPECT_FALSE(rocket->GetNode().ActiveSelf());
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(2));
  // The whole log is compared, so the check must run exactly once, even when gun 0 is not hit.
  EXPECT_EQ(log.Lines(), Lines{"GameOverCheck()"});
  EXPECT_TRUE(GunAt(0).GetNode().ActiveSelf());
}

}  // namespace
}  // namespace sky
