/*
 * Drives the floor through scripted finger input and checks lane selection, gun moves, button
 * materials and log lines. Tests in the first fixture go through the pointer with presses, slides
 * and releases; those in the second call the floor's own handlers directly. Both read the same
 * state: a starting and a destination lane, where 0 means none, and the guns' locations. Tests
 * that place no gun themselves count on gun 0 standing in lane 2.
 */
#include "playfield/floor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/hazards_rig.h"

namespace sky {
namespace {

using Lines = std::vector<std::string>;

class FloorTest : public test::HazardsRig {
 protected:
  // Nothing is selected: both points are back at 0 and none of the three lane buttons is lit.
  void ExpectIdle() const {
    EXPECT_EQ(floor->startingPoint, 0);
    EXPECT_EQ(floor->destinationPoint, 0);
    for (int lane = 1; lane <= 3; ++lane) EXPECT_EQ(MaterialOf(lane), normal) << "lane " << lane;
  }
  // A gun's location is the lane it is heading for, already while the move runs. The child's
  // animator is tied to the same flag: 2 during a move, 0 otherwise.
  void ExpectGun(int k, int32_t location, bool moving, int state) const {
    SCOPED_TRACE("gun " + std::to_string(k));
    EXPECT_EQ(GunAt(k).location, location);
    EXPECT_EQ(GunAt(k).inAnimation, moving);
    EXPECT_EQ(State(k), state);
    EXPECT_EQ(ChildState(k), moving ? 2 : 0);
  }
};

TEST_F(FloorTest, ADragBetweenLaneButtonsMovesOrSwapsTheGuns) {
  struct Case {
    const char* name;
    int32_t gun0, gun1;  // lanes before; 0 is out of play
    int from, to;
    int32_t gun0_after, gun1_after;
    // The tens digit is the lane left and the ones digit the lane entered, so 31 is a move from 3
    // to 1 and 13 its counterpart in a swap.
    int state0, state1;  // 0: no move started
    Lines lines;
  };
  // A drag that starts in an empty lane logs its D and S line but moves no gun, not even the one
  // it ends on. A drag back onto its own button gets no D and S line at all.
  const Case cases[] = {
      {"from 3 to 1 swaps with the gun there",
       3,
       1,
       3,
       1,
       1,
       3,
       31,
       13,
       {"Down   True", "Up   True", "FBTN=1", "D:1    S:3"}},
      {"from 1 to 3, into an empty lane",
       1,
       0,
       1,
       3,
       3,
       0,
       13,
       0,
       {"Down   True", "Up   True", "FBTN=3", "D:3    S:1"}},
      {"the second gun moves alone",
       0,
       2,
       2,
       1,
       0,
       1,
       0,
       21,
       {"Down   True", "Up   True", "FBTN=1", "D:1    S:2"}},
      {"from an empty lane onto a gun",
       2,
       0,
       1,
       2,
       2,
       0,
       0,
       0,
       {"Down   True", "Up   True", "FBTN=2", "D:2    S:1"}},
      {"back onto the starting button",
       2,
       0,
       2,
       2,
       2,
       0,
       0,
       0,
       {"Down   True", "Up   True", "FBTN=2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceGun(0, c.gun0);
    PlaceGun(1, c.gun1);
    // The cases share one rig, and a move begun by the case before would still be marked as
    // running. A press during a move is dropped, so flags and animator states go back to rest
    // first.
    for (int k = 0; k < 2; ++k) {
      GunAt(k).inAnimation = false;
      GunAt(k).GetNode().RequireComponent<Animator>().SetInteger("state", 0);
      GunAt(k).GetNode().Child(0).RequireComponent<Animator>().SetInteger("state", 0);
    }
    log.Clear();
    Drag(c.from, c.to);
    // The moving flag is derived from the expected state: 31 means in animation, 0 means the gun
    // never started.
    ExpectGun(0, c.gun0_after, c.state0 != 0, c.state0);
    ExpectGun(1, c.gun1_after, c.state1 != 0, c.state1);
    EXPECT_EQ(log.Lines(), c.lines);
    ExpectIdle();
  }
}

TEST_F(FloorTest, TheStartingButtonStaysLitWhileTheFingerSlides) {
  Press(LaneButton(1));
  EXPECT_EQ(floor->startingPoint, 1);
  EXPECT_EQ(MaterialOf(1), selected);
  pointer.MoveTo(LaneButton(2));
  Step();
  EXPECT_EQ(MaterialOf(2), selected);
  pointer.MoveTo(LaneButton(3));
  Step();
  EXPECT_EQ(MaterialOf(2), selected) << "a lit button stays lit as the finger slides on";
  EXPECT_EQ(MaterialOf(3), selected);
  pointer.MoveTo(Nothing());
  Step();
  EXPECT_EQ(MaterialOf(3), selected) << "over nothing the buttons keep their light";
  // The sign is an object without a lane button, unlike empty space: it puts out the buttons the
  // finger slid over, while the starting one keeps its light and stays selected.
  pointer.MoveTo(ScreenOf(*sign));
  Step();
  EXPECT_EQ(MaterialOf(1), selected);
  EXPECT_EQ(MaterialOf(2), normal);
  EXPECT_EQ(MaterialOf(3), normal);
  EXPECT_EQ(floor->startingPoint, 1);
}

// The press is taken at first, with the starting point at 2, and the following frame drops it. The
// release on lane 3 then has no start to move from, so gun 0 stays in lane 2.
TEST_F(FloorTest, APressWhileAGunMovesIsClearedOnTheNextTick) {
  GunAt(0).inAnimation = true;
  Press(LaneButton(2));
  EXPECT_EQ(floor->startingPoint, 2);
  Step();
  ExpectIdle();
  Release(LaneButton(3));
  EXPECT_EQ(GunAt(0).location, 2);
  EXPECT_EQ(State(0), 0);
}

TEST_F(FloorTest, AReleaseOverNothingKeepsTheSelectionForTheNextRelease) {
  Press(LaneButton(2));
  Release(Nothing());
  EXPECT_EQ(floor->startingPoint, 2);
  EXPECT_EQ(MaterialOf(2), selected);
  // The next press does not replace the pending selection; its release moves the old one.
  Press(LaneButton(3));
  EXPECT_EQ(floor->startingPoint, 2);
  Release(LaneButton(1));
  // State 21 shows that the move began in lane 2, the pending selection, and not in lane 3, which
  // was pressed last.
  ExpectGun(0, 1, true, 21);
  ExpectIdle();
}

TEST_F(FloorTest, APressOnWhatIsNotAButtonClearsAPendingSelection) {
  Press(LaneButton(2));
  Release(Nothing());
  Press(ScreenOf(*sign));
  ExpectIdle();
  // With the selection gone, this release has no starting lane and moves nothing.
  Release(LaneButton(3));
  EXPECT_EQ(GunAt(0).location, 2);
}

TEST_F(FloorTest, AReleaseOverWhatIsNotAButtonOrAPickupClearsTheSelection) {
  Press(LaneButton(2));
  log.Clear();
  Release(ScreenOf(*sign));
  ExpectIdle();
  EXPECT_EQ(GunAt(0).location, 2);
  // No FBTN or D and S line follows, so the release was not handled as one on a lane button.
  EXPECT_EQ(log.Lines(), Lines{"Up   True"});
}

TEST_F(FloorTest, APressOverNothingChangesNothing) {
  Press(LaneButton(3));
  Release(Nothing());
  // Lane 3 is still pending here, so the press has a selection that it could wrongly clear or
  // replace.
  log.Clear();
  Press(Nothing());
  EXPECT_EQ(floor->startingPoint, 3);
  EXPECT_EQ(log.Lines(), Lines{"Down   True"});
}

TEST_F(FloorTest, ReleasingOverABombClearsTheSelectionAndSetsItOff) {
  Press(LaneButton(2));
  pointer.MoveTo(ScreenOf(*bomb));
  Step();
  log.Clear();
  Release(ScreenOf(*bomb));
  ExpectIdle();
  EXPECT_EQ(GunAt(0).location, 2);
  // The order matters too: the release is logged first, then the hit, then the bomb's own line.
  EXPECT_EQ(log.Lines(), (Lines{"Up   True", "hitBomb", "Bomb"}));
  EXPECT_TRUE(bomb->ActiveSelf()) << "the bomb's own sequence hides it later";
  EXPECT_TRUE(bomb->Child(Index(BombPart::kExplosion)).ActiveSelf());
  EXPECT_TRUE(gm->tuto_2_bomb) << "a bomb tapped before its page marks the page as seen";
}

// Only a freeze that a pickup's tutorial page made is undone by the tap; behind a panel or
// in the game-over slow motion the tap does the rest and the board stays as it was.
TEST_F(FloorTest, ATapOnAPickupUnfreezesOnlyWhatAPickupPageFroze) {
  enum class Page { kNone, kBomb, kWormhole };
  struct Case {
    const char* state;
    // Pointer to the MenuManager member that holds the panel to show, or null when no panel is up.
    Node* MenuManager::*panel;
    Page page;
    float time_scale;
    bool unfreezes;
  };
  const Case cases[] = {
      {"paused", &MenuManager::pausePanel, Page::kNone, 0.0f, false},
      {"level-up", &MenuManager::lvlUp, Page::kNone, 0.0f, false},
      {"main menu", &MenuManager::menuPanel, Page::kNone, 0.0f, false},
      {"game-over slow motion", &MenuManager::gameOverPanel, Page::kNone, 0.1f, false},
      {"paused over the bomb page", &MenuManager::pausePanel, Page::kBomb, 0.0f, false},
      {"bomb page", nullptr, Page::kBomb, 0.0f, true},
      {"wormhole page", nullptr, Page::kWormhole, 0.0f, true},
  };
  // Each pickup meets every state, so a bomb tap must also undo the freeze of the wormhole page
  // and the other way round.
  for (Node* pickup : {bomb, wormHole}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.state) + (pickup == bomb ? ", bomb" : ", wormhole"));
      // A tapped wormhole hides itself, so it has to be shown again before the next case.
      pickup->SetActive(true);
      pickup->RequireComponent<Collider>().SetEnabled(true);  // an earlier bomb tap's sequence
      if (c.panel) (menu->*c.panel)->SetActive(true);
      gm->tutorialPanel->Child(1).SetActive(c.page == Page::kBomb);
      gm->tutorialPanel->Child(2).SetActive(c.page == Page::kWormhole);
      world.GetTime().time_scale = c.time_scale;
      log.Clear();
      Press(ScreenOf(*pickup));
      Release(ScreenOf(*pickup));
      // An unfreezing tap sets the scale to 1; otherwise it keeps its value, so slow motion stays
      // at 0.1.
      EXPECT_EQ(world.GetTime().time_scale, c.unfreezes ? 1.0f : c.time_scale);
      EXPECT_EQ(gm->tutorialPanel->Child(1).ActiveSelf(), c.page == Page::kBomb && !c.unfreezes);
      // The wormhole's tap unfreezes time as well, but without this log line.
      EXPECT_EQ(log.Contains("TimeSet"), c.unfreezes && pickup == bomb);
      EXPECT_TRUE(log.Contains(pickup == bomb ? "Bomb" : "WormHole")) << "the tap still works";
      if (c.panel) (menu->*c.panel)->SetActive(false);
    }
  }
}

TEST_F(FloorTest, AWormHoleTapHidesItAndStartsTheSlowdownWithADrawnToken) {
  // Queued before the tap, because the tap itself draws the number: 4242 has to turn up as the
  // floor's timerAN.
  random.Push(0, 90000, 4242);
  Press(ScreenOf(*wormHole));
  Release(ScreenOf(*wormHole));
  EXPECT_FALSE(wormHole->ActiveSelf());
  EXPECT_EQ(floor->timerAN, 4242);
  EXPECT_TRUE(gm->wormhole);
  EXPECT_TRUE(gm->tuto_3_time);
  EXPECT_EQ(random.Error(), "");
}

class FloorPointerEventsTest : public test::HazardsRig {};

// Entering the starting lane again does not make it the destination; only a different lane does.
// All three calls are logged, the repeated one included.
TEST_F(FloorPointerEventsTest, PointerEnterStartsThenEndsASelection) {
  floor->PointerEnter(2);
  floor->PointerEnter(2);
  EXPECT_EQ(floor->startingPoint, 2);
  EXPECT_EQ(floor->destinationPoint, 0);
  floor->PointerEnter(3);
  EXPECT_EQ(floor->destinationPoint, 3);
  EXPECT_EQ(log.Lines(), (Lines{"pointerEnter2 0.016666668", "pointerEnter2 0.016666668",
                                "pointerEnter3 0.016666668"}));
}

// Unlike a drag, this path never swaps: with gun 1 in lane 3, gun 0 stays in lane 2. A free lane
// is taken at once, with no animation state set. Both points are cleared in all three cases.
TEST_F(FloorPointerEventsTest, PointerUpMovesTheGunWithoutAnimationUnlessTheLaneIsTaken) {
  struct Case {
    const char* name;
    int32_t gun1;
    int32_t from, to;
    int32_t gun0_after;
  };
  const Case cases[] = {
      {"to a free lane", 0, 2, 3, 3},
      {"to a taken lane", 3, 2, 3, 2},
      {"without a destination", 0, 2, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceGun(0, 2);
    PlaceGun(1, c.gun1);
    floor->startingPoint = c.from;
    floor->destinationPoint = c.to;
    floor->FBtnSelectedMat = selected;
    // Lit by hand, so that the check below can tell whether PointerUp changes the material.
    Button(2).GetNode().RequireComponent<MeshRenderer>().material = selected;
    log.Clear();
    floor->PointerUp();
    EXPECT_EQ(GunAt(0).location, c.gun0_after);
    EXPECT_EQ(GunAt(1).location, c.gun1);
    EXPECT_FALSE(GunAt(0).inAnimation);
    EXPECT_EQ(State(0), 0);
    EXPECT_EQ(floor->startingPoint, 0);
    EXPECT_EQ(floor->destinationPoint, 0);
    EXPECT_EQ(MaterialOf(2), selected) << "the buttons are not touched";
    EXPECT_EQ(log.Lines(), Lines{"pointerUp 0.016666668"});
  }
}

// A start without a destination survives the exit; once both are set, the exit clears both.
TEST_F(FloorPointerEventsTest, PointerExitClearsOnlyAWholeSelection) {
  floor->startingPoint = 2;
  floor->PointerExit();
  EXPECT_EQ(floor->startingPoint, 2);
  floor->destinationPoint = 1;
  floor->PointerExit();
  EXPECT_EQ(floor->startingPoint, 0);
  EXPECT_EQ(floor->destinationPoint, 0);
}

}  // namespace
}  // namespace sky
