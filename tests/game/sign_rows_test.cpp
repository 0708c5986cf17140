// The row pass on the real scene: descent, the laser zone, beams and lane shifts, and the
// refill of recycled rows with the exact order of their random draws.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/board_fixture.h"
#include "platform/time.h"
#include "playfield/lane_positions.h"

namespace sky {
namespace {

struct Draw {
  int32_t min, max, value;
};

constexpr int kRow = 1;

class SignRowsTest : public test::BoardTest {
 protected:
  void SetUp() override {
    StartRun();
    QuietBoard();
  }

  // Sends the row to the recycle height with its signs out of play and runs the frame that
  // recycles it: each sign's Reset draws kind 1 and the lowest count, then tk, then `fill`.
  void Recycle(int row, int32_t tk, const std::vector<Draw>& fill) {
    for (int k = 0; k < kLaneCount; ++k) Row(row).Child(k).SetActive(false);
    PlaceRow(row, 1.5f);
    for (int k = 0; k < kLaneCount; ++k) PushDress(1, gm().signMin);
    random.Push(1, 101, tk);
    for (const Draw& d : fill) random.Push(d.min, d.max, d.value);
    logs.Clear();
    Step();
    ExpectScriptDone();
  }

  std::array<bool, 3> ActiveSigns(int row) const {
    return {SignNode(row, 1).ActiveSelf(), SignNode(row, 2).ActiveSelf(),
            SignNode(row, 3).ActiveSelf()};
  }

  // A sign in play, armed: its beam can fire.
  void Arm(int row, int lane) { Dress(row, lane, 50); }

  bool Fired(int row, int lane) const { return Sign(row, lane).Part(SignPart::kBeam).ActiveSelf(); }

  std::vector<std::string> Moves() const {
    std::vector<std::string> moves;
    for (const std::string& line : logs.Lines()) {
      if (line.rfind("UfoMove ", 0) == 0) moves.push_back(line);
    }
    return moves;
  }

  void PlaceGun(int index, int32_t lane) {
    GunAt(index).location = lane;
    GunAt(index).GetNode().SetActive(lane != 0);
  }
};

TEST_F(SignRowsTest, RefillChoosesTheFillByRollLevelAndSignsInPlay) {
  struct Case {
    int32_t level, ufoNumber, tk;
    std::vector<Draw> fill;
    std::array<bool, 3> signs;
    int32_t ufoAfter;
  };
  const Draw u0{0, 3, 0}, u1{0, 3, 1}, u2{0, 3, 2};
  const Draw noPickup{0, 5, 0};
  const Case cases[] = {
      // Level 0: one sign a row until the six of the level are in play.
      {0, 0, 1, {u1}, {false, true, false}, 1},
      {0, 5, 50, {u2}, {false, false, true}, 6},
      {0, 6, 50, {}, {false, false, false}, 6},
      // Level 1: a two-sign chance of 10 takes rolls 1 to 9.
      {1, 5, 9, {u0, noPickup}, {false, true, true}, 7},
      {1, 5, 10, {u1}, {false, true, false}, 6},
      {1, 6, 9, {u0}, {true, false, false}, 7},
      // Level 10: three signs for rolls 1 to 24 below 33 in play, two for rolls up to 84
      // below 34, else one below 35.
      {10, 32, 24, {noPickup}, {true, true, true}, 35},
      {10, 33, 24, {u2, noPickup}, {true, true, false}, 35},
      {10, 0, 25, {u1, noPickup}, {true, false, true}, 2},
      {10, 33, 84, {u0, noPickup}, {false, true, true}, 35},
      {10, 34, 84, {u2}, {false, false, true}, 35},
      {10, 0, 85, {u1}, {false, true, false}, 1},
      {10, 35, 1, {}, {false, false, false}, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " UfoNumber " + std::to_string(c.ufoNumber) +
                 " tk " + std::to_string(c.tk));
    gm().Level = c.level;
    gm().UfoNumber = c.ufoNumber;
    Recycle(kRow, c.tk, c.fill);
    EXPECT_EQ(ActiveSigns(kRow), c.signs);
    EXPECT_EQ(gm().UfoNumber, c.ufoAfter);
    EXPECT_EQ(Row(kRow).LocalPosition().y, 10.5f);
    EXPECT_FALSE(Slot(kRow, RowSlot::kWormhole).ActiveSelf());
    EXPECT_FALSE(Slot(kRow, RowSlot::kBomb).ActiveSelf());
    EXPECT_TRUE(logs.Contains("tk=" + std::to_string(c.tk)));
  }
}

TEST_F(SignRowsTest, APickupNeverSharesItsLaneWithASign) {
  struct Case {
    const char* name;
    std::vector<Draw> fill;  // after tk
    int32_t tk;
    std::array<bool, 3> signs;
    RowSlot pickupSlot;
    int lane;
    int32_t ufoAfter;
    std::string tutorial;
  };
  const Case cases[] = {
      {"three signs, bomb in lane 3",
       {{0, 5, 3}, {0, 4, 1}, {0, 3, 2}},
       1,
       {true, true, false},
       RowSlot::kBomb,
       3,
       2,
       "TutoEnableCo(1,8)"},
      {"three signs, wormhole in lane 1",
       {{0, 5, 3}, {0, 4, 0}, {0, 3, 0}},
       24,
       {false, true, true},
       RowSlot::kWormhole,
       1,
       2,
       "TutoEnableCo(2,9)"},
      {"two signs, the empty lane takes the pickup",
       {{0, 3, 1}, {0, 5, 3}, {0, 4, 2}, {0, 3, 1}},
       50,
       {true, false, true},
       RowSlot::kWormhole,
       2,
       2,
       "TutoEnableCo(2,9)"},
      {"two signs, the pickup empties another lane",
       {{0, 3, 0}, {0, 5, 3}, {0, 4, 1}, {0, 3, 2}},
       84,
       {false, true, false},
       RowSlot::kBomb,
       3,
       1,
       "TutoEnableCo(1,8)"},
  };
  for (const bool tutorialsDone : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (tutorialsDone ? ", tutorials done" : ""));
      gm().Level = 10;
      gm().UfoNumber = 0;
      gm().tuto_2_bomb = gm().tuto_3_time = tutorialsDone;
      Slot(kRow, RowSlot::kWormhole).SetActive(true);  // left from the last pass of the row
      Recycle(kRow, c.tk, c.fill);
      EXPECT_EQ(ActiveSigns(kRow), c.signs);
      EXPECT_EQ(gm().UfoNumber, c.ufoAfter);
      const Node& pickup = Slot(kRow, c.pickupSlot);
      EXPECT_TRUE(pickup.ActiveSelf());
      const RowSlot other = c.pickupSlot == RowSlot::kBomb ? RowSlot::kWormhole : RowSlot::kBomb;
      EXPECT_FALSE(Slot(kRow, other).ActiveSelf());
      EXPECT_EQ(pickup.LocalPosition(), glm::vec3(SignHome(c.lane).x, -0.1f, -2.6f));
      EXPECT_EQ(logs.Contains(c.tutorial), !tutorialsDone);
    }
  }
}

TEST_F(SignRowsTest, ARowAtTheRecycleHeightIsRecycledOneAboveMovesFirst) {
  gm().speed = 35;
  PlaceRow(kRow, 1.5f);
  Step();
  EXPECT_EQ(Row(kRow).LocalPosition().y, 10.5f);

  PlaceRow(kRow, 1.5001f);
  Step();
  const float moved = Row(kRow).LocalPosition().y;
  EXPECT_LT(moved, 1.5f);
  Step();
  EXPECT_EQ(Row(kRow).LocalPosition().y, 10.5f);
}

TEST_F(SignRowsTest, RowsDescendBySpeedHalfAsFarThroughAWormhole) {
  gm().speed = 35;
  const float dt = static_cast<float>(kDt);
  for (const bool wormhole : {false, true}) {
    SCOPED_TRACE(wormhole);
    gm().wormhole = wormhole;
    PlaceRow(kRow, 6.0f);
    Step();
    const float f = wormhole ? 0.5f : 1.0f;
    EXPECT_FLOAT_EQ(Row(kRow).LocalPosition().y, 6.0f - dt * 35.0f * f / 100.0f);
    EXPECT_EQ(Row(kRow).LocalPosition().x, 0.0f);
  }
  world.GetTime().time_scale = 0.0f;
  Step();  // the frame that latches the scale
  const float frozen = Row(kRow).LocalPosition().y;
  Step(5);
  EXPECT_EQ(Row(kRow).LocalPosition().y, frozen);
}

TEST_F(SignRowsTest, LaserFiresWhileALowRowHasASign) {
  PlaceRow(kRow, 4.9f);
  Step();
  EXPECT_FALSE(gm().LaserBeam->ActiveSelf());  // low but empty
  Dress(kRow, 3, 50);
  Step();
  EXPECT_TRUE(gm().laserZone);
  EXPECT_TRUE(gm().LaserBeam->ActiveSelf());
  PlaceRow(kRow, 5.0f);
  Step();
  EXPECT_FALSE(gm().LaserBeam->ActiveSelf());
}

// Row 0 in the laser zone keeps the last row, lower still, from firing on that tick.
TEST_F(SignRowsTest, AnEarlierRowInTheLaserZoneHoldsBackLaterRows) {
  constexpr int kLast = kRowCount - 1;
  PlaceRow(kLast, 2.0f);
  Arm(kLast, 2);  // over the gun
  PlaceRow(0, 4.0f);
  Dress(0, 1, 50);
  Step();
  EXPECT_TRUE(gm().LaserBeam->ActiveSelf());
  EXPECT_FALSE(Fired(kLast, 2));

  SignNode(0, 1).SetActive(false);
  Step();
  EXPECT_TRUE(Fired(kLast, 2));
  EXPECT_TRUE(gm().LaserBeam->ActiveSelf());  // the last row has its own sign low
}

TEST_F(SignRowsTest, ALowArmedSignFiresAtTheGunBelowUnlessItIsBreaking) {
  PlaceRow(kRow, 2.3f);
  Arm(kRow, 2);
  Step();
  EXPECT_FALSE(Fired(kRow, 2));  // not yet below the firing height
  PlaceRow(kRow, 2.1f);
  Sign(kRow, 2).Part(SignPart::kBreakEffect).SetActive(true);
  Step();
  EXPECT_FALSE(Fired(kRow, 2));
  Sign(kRow, 2).Part(SignPart::kBreakEffect).SetActive(false);
  Step();
  EXPECT_TRUE(Fired(kRow, 2));
  EXPECT_TRUE(Moves().empty());
}

TEST_F(SignRowsTest, ASignSlidesTowardTheGunOfAnotherLane) {
  PlaceRow(kRow, 2.0f);
  Arm(kRow, 1);  // no gun on lane 1; the gun on lane 2 has no sign above it
  Step();
  EXPECT_EQ(Moves(), std::vector<std::string>{"UfoMove 2,Sign1"});
  EXPECT_TRUE(Fired(kRow, 1));  // the beam is on from the start of the slide
  const glm::vec3 from = SignHome(1);
  const glm::vec3 to = SignHome(2);
  EXPECT_EQ(SignNode(kRow, 1).LocalPosition(), from + (to - from) * 0.125f);
  Step(8);
  EXPECT_EQ(SignNode(kRow, 1).LocalPosition(), to);
}

TEST_F(SignRowsTest, LaneShiftTieRules) {
  struct Case {
    const char* name;
    std::array<int32_t, 2> guns;  // lanes, 0 for out
    std::vector<int> armed;       // lanes with an armed sign
    std::vector<std::string> moves;
  };
  const Case cases[] = {
      {"lane 1 takes it, lane 3 gets none", {1, 3}, {2}, {"UfoMove 1,Sign2"}},
      {"the lower slot first", {2, 0}, {1, 3}, {"UfoMove 2,Sign1"}},
      {"a lane with its own sign fires, the other takes the free one",
       {1, 3},
       {2, 3},
       {"UfoMove 1,Sign2"}},
      {"a lane with its own sign takes none", {2, 0}, {1, 2}, {}},
      {"no sign from a lane that has a gun", {1, 2}, {1}, {}},
      {"a knocked-out gun stands on no lane", {0, 0}, {1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuietBoard();
    PlaceRow(kRow, 2.0f);
    PlaceGun(0, c.guns[0]);
    PlaceGun(1, c.guns[1]);
    for (const int lane : c.armed) Arm(kRow, lane);
    logs.Clear();
    Step();
    EXPECT_EQ(Moves(), c.moves);
  }
}

TEST_F(SignRowsTest, ABreakingSignIsNotShifted) {
  PlaceRow(kRow, 2.0f);
  Arm(kRow, 1);
  Sign(kRow, 1).Part(SignPart::kBreakEffect).SetActive(true);
  Step();
  EXPECT_TRUE(Moves().empty());
}

TEST_F(SignRowsTest, NearestSignIsTheLowestActiveSignOfItsSlot) {
  PlaceRow(0, 10.9f);  // world height 10.1: not near yet
  Dress(0, 1, 50);
  Step();
  EXPECT_EQ(gm().minFS[0], nullptr);
  PlaceRow(0, 10.7f);
  Step();
  EXPECT_EQ(gm().minFS[0], &Sign(0, 1));
  PlaceRow(2, 7.0f);
  Dress(2, 1, 50);
  Step();
  EXPECT_EQ(gm().minFS[0], &Sign(2, 1));
  EXPECT_EQ(gm().minFS[1], nullptr);
  // A sign that leaves by its row's recycling is no one's nearest any more.
  Recycle(2, 50, {{0, 3, 1}});
  EXPECT_EQ(gm().minFS[0], nullptr);
  Step();
  EXPECT_EQ(gm().minFS[0], &Sign(0, 1));
}

// The nearest signs are looked for before a row's move and after it: a row that rises (a
// speed the debug panel set below zero) keeps what it met before it left the near heights.
TEST_F(SignRowsTest, ARisingRowsSignIsNearestWhenItWasNearBeforeTheMove) {
  gm().speed = -35;      // up by about 0.006 a frame
  PlaceRow(0, 10.797f);  // world height 9.997: near, and 10.003 after the move
  Dress(0, 1, 50);
  Step();
  EXPECT_GT(SignNode(0, 1).WorldPosition().y, 10.0f);
  EXPECT_EQ(gm().minFS[0], &Sign(0, 1));
}

TEST_F(SignRowsTest, AMissingPieceStopsThatFramesPassAndTheNextFrameRuns) {
  gm().speed = 35;
  for (int r = 0; r < kRowCount; ++r) PlaceRow(r, 6.0f);
  Node& bullet = BulletNode(2, 0);
  bullet.SetLocalPosition({0.0f, 1.0f, 0.0f});
  Node* laser = gm().LaserBeam;
  gm().LaserBeam = nullptr;
  Step();
  EXPECT_TRUE(
      logs.Contains("GameManager.Update failed on 'GameManager': missing reference: LaserBeam"));
  EXPECT_LT(Row(0).LocalPosition().y, 6.0f);
  EXPECT_EQ(Row(1).LocalPosition().y, 6.0f);
  EXPECT_EQ(bullet.LocalPosition().y, 1.0f);  // the bullet pass did not run either
  gm().LaserBeam = laser;
  Step();
  for (int r = 1; r < kRowCount; ++r) EXPECT_LT(Row(r).LocalPosition().y, 6.0f) << r;
  EXPECT_GT(bullet.LocalPosition().y, 1.0f);
}

}  // namespace
}  // namespace sky
