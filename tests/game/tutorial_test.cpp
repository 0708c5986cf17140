#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "game/game_manager.h"
#include "game/game_scene_fixture.h"
#include "platform/node.h"
#include "platform/ui_rect.h"
#include "targets/rocket_code.h"

namespace sky {
namespace {

class TutorialTest : public test::GameSceneTest {
 protected:
  void Launch() {
    LoadGame();
    Step();
  }

  Node& Page(int step) const { return gm().tutorialPanel->Child(step); }
  Node& Pointer(int step) const { return Page(step).Child(0); }
  glm::vec2 PointerOnScreen(int step) const {
    return Pointer(step).RequireComponent<UiRect>().ScreenPosition();
  }
  bool Flags(bool move, bool bomb, bool time, bool rocket) const {
    return gm().tuto_1_move == move && gm().tuto_2_bomb == bomb && gm().tuto_3_time == time &&
           gm().tuto_4_rocket == rocket;
  }

  // Clears every pickup from the board, so a test places exactly the ones it wants.
  void ClearPickups() {
    for (int row = 0; row < gm().SignsParent->ChildCount(); ++row) {
      Slot(row, RowSlot::kWormhole).SetActive(false);
      Slot(row, RowSlot::kBomb).SetActive(false);
    }
  }
  // Shows the pickup of `slot` in `row`, moving the row so that it stands at world height y.
  Node& PlacePickup(int row, RowSlot slot, float y) {
    Node& pickup = Slot(row, slot);
    pickup.SetActive(true);
    const glm::vec3 at = Row(row).LocalPosition();
    Row(row).SetLocalPosition({at.x, at.y + (y - pickup.WorldPosition().y), at.z});
    return pickup;
  }
  // Presses the pause button now and releases it a frame later: the run pauses in that
  // frame before its sequences go on.
  void PressPause() { pointer.Press(PauseButtonAt()); }
  void ReleasePause() {
    pointer.Release(PauseButtonAt());
    Step();
  }
  glm::vec2 PauseButtonAt() const {
    return menu().pauseBtn->RequireComponent<UiRect>().ScreenPosition();
  }
  // Under the pause menu, and under the settings opened from it, the page stays away;
  // RESUME brings it at once.
  void ExpectThePageWaitsForResume(int step) {
    ASSERT_TRUE(menu().pausePanel->ActiveSelf());
    Step(120);
    EXPECT_FALSE(Page(step).ActiveSelf());
    TapButton("OpenSettings");
    TapButton("CloseSettings");
    EXPECT_FALSE(Page(step).ActiveSelf());
    TapButton("ResumeGame");
    EXPECT_TRUE(Page(step).ActiveSelf());
    EXPECT_FALSE(menu().pausePanel->ActiveSelf());
  }
  void ExpectNear(glm::vec2 actual, glm::vec2 expected) const {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
  }
};

TEST_F(TutorialTest, FlagsLoadFromTheirBitsAndSaveBack) {
  struct Case {
    int32_t stored;
    bool move, bomb, time, rocket;
    int32_t saved;
  };
  const Case cases[] = {
      {5, true, false, true, false, 5},
      {10, false, true, false, true, 10},
      {15, true, true, true, true, 15},
      {16 + 2, false, true, false, false, 2},  // bits above the four are dropped
      {-1, true, true, true, true, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    prefs.SetInt("TutoVars", c.stored);
    Launch();
    EXPECT_TRUE(Flags(c.move, c.bomb, c.time, c.rocket));
    EXPECT_EQ(prefs.GetInt("TutoVars"), c.stored);  // loading writes nothing back
    gm().SavePlayerPref();
    EXPECT_EQ(prefs.GetInt("TutoVars"), c.saved);
    gm().GetNode().Destroy();
    Step();
  }
}

TEST_F(TutorialTest, FirstStartStoresNoFlags) {
  Launch();
  EXPECT_TRUE(Flags(false, false, false, false));
  EXPECT_EQ(prefs.GetInt("TutoVars", -1), 0);
}

TEST_F(TutorialTest, PageRequestWaitsItsDelayInScaledTime) {
  Launch();
  logs.Clear();
  gm().StartSequence(gm().TutoEnableCo(0, 1));
  EXPECT_TRUE(logs.Contains("TutoEnableCo(0,1)"));
  Step(120);  // frozen behind the main menu: the delay does not run
  EXPECT_FALSE(Page(0).ActiveSelf());
  world.GetTime().time_scale = 1.0f;
  Step(59);
  EXPECT_FALSE(Page(0).ActiveSelf());
  Step(2);
  EXPECT_TRUE(Page(0).ActiveSelf());
  EXPECT_TRUE(gm().tuto_1_move);
  EXPECT_EQ(world.GetTime().time_scale, 1.0f);  // the move page does not freeze play
}

TEST_F(TutorialTest, PickupPagesFreezePlayAndPointBelowTheLowestPickup) {
  struct Case {
    int step;
    RowSlot slot;
  };
  for (const Case c : {Case{1, RowSlot::kBomb}, Case{2, RowSlot::kWormhole}}) {
    SCOPED_TRACE(c.step);
    Launch();
    ClearPickups();
    PlacePickup(0, c.slot, 6.0f);
    const Node& lowest = PlacePickup(2, c.slot, 4.5f);
    world.GetTime().time_scale = 1.0f;
    gm().TutoEnable(c.step);
    EXPECT_EQ(world.GetTime().time_scale, 0.0f);
    EXPECT_TRUE(Page(c.step).ActiveSelf());
    EXPECT_EQ(c.step == 1 ? gm().tuto_2_bomb : gm().tuto_3_time, true);
    ExpectNear(PointerOnScreen(c.step), ScreenOf(lowest.WorldPosition()) - glm::vec2(0, 100));
    gm().GetNode().Destroy();
    Step();
  }
}

TEST_F(TutorialTest, OfEquallyLowPickupsTheFirstRowWins) {
  Launch();
  ClearPickups();
  const Node& first = PlacePickup(1, RowSlot::kBomb, 4.5f);
  PlacePickup(2, RowSlot::kBomb, 4.5f);
  world.GetTime().time_scale = 1.0f;
  gm().TutoEnable(1);
  ExpectNear(PointerOnScreen(1), ScreenOf(first.WorldPosition()) - glm::vec2(0, 100));
}

TEST_F(TutorialTest, APickupPageAlreadySeenShowsNothing) {
  prefs.SetInt("TutoVars", 2);
  Launch();
  ClearPickups();
  PlacePickup(0, RowSlot::kBomb, 5.0f);
  const glm::vec2 before = PointerOnScreen(1);
  world.GetTime().time_scale = 1.0f;
  gm().TutoEnable(1);
  EXPECT_EQ(world.GetTime().time_scale, 1.0f);
  EXPECT_FALSE(Page(1).ActiveSelf());
  ExpectNear(PointerOnScreen(1), before);
}

TEST_F(TutorialTest, APickupPageWithoutPickupsStillShowsAndFreezes) {
  Launch();
  ClearPickups();
  const glm::vec2 before = PointerOnScreen(1);
  world.GetTime().time_scale = 1.0f;
  gm().TutoEnable(1);
  EXPECT_EQ(world.GetTime().time_scale, 0.0f);
  EXPECT_TRUE(Page(1).ActiveSelf());
  EXPECT_TRUE(gm().tuto_2_bomb);
  ExpectNear(PointerOnScreen(1), before);
}

TEST_F(TutorialTest, RocketPagePointsAtTheStrikeLaneWithoutFreezing) {
  struct Case {
    int32_t lane;
    glm::vec3 pointer;
  };
  const glm::vec3 untouched{12.0f, 34.0f, 0.0f};
  const Case cases[] = {
      {1, {-205, -576, 0}}, {2, {0, -476, 0}}, {3, {205, -576, 0}}, {0, untouched}, {4, untouched}};
  Launch();
  world.GetTime().time_scale = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lane);
    Pointer(3).SetLocalPosition(untouched);
    Page(3).SetActive(false);
    gm().tuto_4_rocket = true;  // shown on every request: the scheduler checks the flag
    gm().mRocket->target = c.lane;
    gm().TutoEnable(3);
    EXPECT_EQ(Pointer(3).LocalPosition(), c.pointer);
    EXPECT_TRUE(Page(3).ActiveSelf());
    EXPECT_EQ(world.GetTime().time_scale, 1.0f);
  }
}

// A page that froze play has no control of its own to hide it, so a stray tap cannot leave
// the board frozen with nothing on screen: it stays, pointing at its pickup, until the
// pickup is tapped.
TEST_F(TutorialTest, APickupPageStaysUntilItsPickupIsTapped) {
  prefs.SetInt("TutoVars", 1);  // the move page was seen
  Launch();
  TapButton("StartGame");
  ClearPickups();
  Node& bomb = PlacePickup(0, RowSlot::kBomb, 5.0f);
  gm().TutoEnable(1);
  for (const glm::vec2 stray : {glm::vec2(60.0f, 1000.0f), PointerOnScreen(1)}) {
    TapAt(stray);
    EXPECT_TRUE(Page(1).ActiveSelf());
    EXPECT_EQ(world.GetTime().time_scale, 0.0f);
  }
  TapAt(ScreenOf(bomb.WorldPosition()));
  EXPECT_FALSE(Page(1).ActiveSelf());
  EXPECT_EQ(world.GetTime().time_scale, 1.0f);
  EXPECT_TRUE(logs.Contains("TimeSet"));
}

// Only play at full speed is frozen by a page: over the game-over slow motion (or a
// level-up's slow-down) nothing would unfreeze it, so the page waits for a later pickup.
TEST_F(TutorialTest, APickupPageComesOnlyInPlayAtFullSpeed) {
  const struct {
    float time_scale;
    bool shows;
  } cases[] = {{1.0f, true}, {0.1f, false}, {0.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time_scale);
    Launch();
    world.GetTime().time_scale = c.time_scale;
    gm().TutoEnable(2);
    EXPECT_EQ(Page(2).ActiveSelf(), c.shows);
    EXPECT_EQ(gm().tuto_3_time, c.shows);
    EXPECT_EQ(world.GetTime().time_scale, c.shows ? 0.0f : c.time_scale);
    gm().GetNode().Destroy();
    Step();
  }
}

// A page never comes up over the pause menu, whose taps its tap-anywhere close would take.
// The move page's request falls due in the very frame the pause button pauses (the button
// acts before the frame's sequences go on).
TEST_F(TutorialTest, AMovePageDueAsTheRunPausesWaitsForResume) {
  Launch();
  TapButton("StartGame");
  int due = 0;  // frames after StartGame until the page shows
  for (; !Page(0).ActiveSelf(); ++due) Step();
  gm().GetNode().Destroy();
  Step();
  Launch();
  TapButton("StartGame");
  Step(due - 2);
  PressPause();
  Step();
  ReleasePause();
  EXPECT_FALSE(Page(0).ActiveSelf());
  ExpectThePageWaitsForResume(0);
}

// The rocket page waits no seconds, which end at the next frame even while play stands
// still: a rocket launched in the frame before a pause brought its page over the pause menu.
TEST_F(TutorialTest, ARocketPageDueAsTheRunPausesWaitsForResume) {
  prefs.SetInt("TutoVars", 1);  // the move page was seen
  Launch();
  TapButton("StartGame");
  PressPause();
  Step();
  gm().StartSequence(gm().TutoEnableCo(3, 0));  // as a rocket launches in that frame
  ReleasePause();
  EXPECT_FALSE(Page(3).ActiveSelf());
  ExpectThePageWaitsForResume(3);
}

}  // namespace
}  // namespace sky
