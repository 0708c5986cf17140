/*
 * Fires the beam of a sign built at a chosen x and checks which gun it takes out, judged by the
 * gun's node, gauge and location and by the logged game-over check. Each shot needs the guns
 * placed first, because the beam compares their locations with the lane its sign stands in. A last
 * test covers how the beam takes its sign out of play.
 */
#include "targets/ufo_beam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/hazards_rig.h"

namespace sky {
namespace {

using Lines = std::vector<std::string>;

class UFOBeamTest : public test::HazardsRig {
 protected:
  // The beam node (child 4) of a sign standing at local x in a row of its own.
  UFOBeam& BeamAt(float x) {
    Node& sign_node = world.CreateNode("Row").AddChild("Sign");
    sign_node.SetLocalPosition({x, -0.8f, -3.4f});
    // These four come first so that the beam becomes child 4.
    for (const char* part : {"Body", "Label", "Particles", "Break"}) sign_node.AddChild(part);
    return sign_node.AddChild("Beam").AddComponent<UFOBeam>();
  }
  void Reset(int32_t gun0, int32_t gun1) {
    for (int k = 0; k < 2; ++k) {
      PlaceGun(k, k == 0 ? gun0 : gun1);
      GunAt(k).inAnimation = false;
      // A part-full gauge shows both errors: a survivor's gauge being emptied and its being
      // refilled.
      Gauge(k).SetFillAmount(0.6f);
    }
  }
};

TEST_F(UFOBeamTest, TheBeamKnocksOutTheGunInTheLaneOfItsSign) {
  struct Case {
    float x;
    int32_t gun0, gun1;
    bool gun0_out, gun1_out;
  };
  // The middle lane 2 includes both its edges, -1 and 1. At -1.0 with guns in 2 and 1, gun 0 is
  // hit; at -1.01 the sign is in lane 1 and gun 1 is hit instead.
  const Case cases[] = {
      {0.0f, 2, 3, true, false},  {-2.0f, 1, 3, true, false},  {2.0f, 1, 3, false, true},
      {-1.0f, 2, 1, true, false}, {1.0f, 3, 2, false, true},   {-1.01f, 2, 1, false, true},
      {1.01f, 3, 2, true, false}, {-2.0f, 2, 3, false, false}, {0.0f, 1, 3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + ", guns in " + std::to_string(c.gun0) + " and " +
                 std::to_string(c.gun1));
    Reset(c.gun0, c.gun1);
    log.Clear();
    BeamAt(c.x).beamShot();
    const bool out[] = {c.gun0_out, c.gun1_out};
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE("gun " + std::to_string(k));
      EXPECT_EQ(GunAt(k).GetNode().ActiveSelf(), !out[k]);
      EXPECT_EQ(Gauge(k).FillAmount(), out[k] ? 0.0f : 0.6f);
      if (out[k]) {
        EXPECT_EQ(GunAt(k).location, 0);
      }
    }
    EXPECT_EQ(log.Lines(), c.gun0_out || c.gun1_out ? Lines{"GameOverCheck()"} : Lines{});
    EXPECT_EQ(world.PendingDelayedCalls(), 0) << "one gun is still in play";
  }
}

TEST_F(UFOBeamTest, AMovingGunEscapesAndTheOtherGunIsNotLookedAt) {
  // Gun 0 matches the lane first and ends the search, even though its move saves it, so gun 1
  // survives too.
  Reset(2, 2);  // contrived: both claim the lane
  GunAt(0).inAnimation = true;
  BeamAt(0.0f).beamShot();
  EXPECT_TRUE(GunAt(0).GetNode().ActiveSelf());
  EXPECT_TRUE(GunAt(1).GetNode().ActiveSelf());
  EXPECT_EQ(GunAt(0).location, 2);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UFOBeamTest, BeamDisableHidesTheSignWithoutBreakingIt) {
  // The count drops by one, from 4 to 3, along with hiding the parent sign.
  gm->UfoNumber = 4;
  UFOBeam& beam = BeamAt(0.0f);
  ASSERT_TRUE(beam.Call("beamDisable"));
  EXPECT_EQ(gm->UfoNumber, 3);
  EXPECT_FALSE(beam.GetNode().Parent()->ActiveSelf());
  EXPECT_TRUE(beam.GetNode().ActiveSelf()) << "the beam node itself stays as it is";
}

}  // namespace
}  // namespace sky
