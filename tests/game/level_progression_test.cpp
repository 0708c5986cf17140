// Levels on the real scene: the settings of the saved level at start-up, the level-up at
// the last broken sign of a level, its ad occasions, slow-down, freeze and panels.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>

#include "game/board_fixture.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/graphic.h"
#include "platform/preference_store.h"
#include "platform/time.h"

namespace sky {
namespace {

// Child 1 holds the current level and child 2 the next one; child 0 is the fill image, which has
// its own helper.
const Text& BarText(const GameManager& gm, int child) {
  return gm.LevelBarUI->Child(child).RequireComponent<Text>();
}
float BarFill(const GameManager& gm) {
  return gm.LevelBarUI->Child(0).RequireComponent<Image>().FillAmount();
}
float SecondGunGauge(const GameManager& gm) {
  return gm.gunHolder->Child(1).Child(0).RequireComponent<Image>().FillAmount();
}
// The animator sits on the panel's parent, not on the panel. Its state is 1 from the level-up on
// and 0 once the panel is closed.
int UpgradeState(const GameManager& gm) {
  return gm.upgradePanel->Parent()->RequireComponent<Animator>().GetInteger("state");
}

// One saved level and the settings start-up must derive from it. The target is the entry for level
// + 1: saved level 4 needs 13 broken signs.
struct SavedLevel {
  int32_t level, speed, signMin, signMax, kinds;
  bool rockets, secondGun;
  int32_t target;
};

// GoogleTest finds this overload through the type's namespace and prints the level instead of raw
// bytes when a case fails.
void PrintTo(const SavedLevel& saved, std::ostream* os) { *os << "saved level " << saved.level; }

class StartUpLevelTest : public test::GameSceneTest,
                         public ::testing::WithParamInterface<SavedLevel> {};

TEST_P(StartUpLevelTest, StartUpAppliesTheSavedLevel) {
  const SavedLevel& c = GetParam();
  // Stored before the load, because the first frame applies the saved level.
  prefs.SetInt("Level", c.level);
  LoadGame();
  Step();
  const GameManager& g = gm();
  EXPECT_TRUE(logs.Contains("ShowAndSetLevel(" + std::to_string(c.level) + ")"));
  EXPECT_TRUE(
      logs.Contains("ShowAndSetLevel lnext:" + std::to_string(c.target) + "   des:0   num:0"));
  EXPECT_EQ(g.Level, c.level);
  EXPECT_EQ(BarText(g, 1).text, std::to_string(c.level));
  EXPECT_EQ(BarText(g, 2).text, std::to_string(c.level + 1));
  EXPECT_EQ(BarFill(g), 0.0f);
  // 35 + level, capped at 120: level 84 gives 119, level 85 reaches the cap and level 200 stays
  // there.
  EXPECT_EQ(g.speed, c.speed);
  EXPECT_EQ(g.signMin, c.signMin);
  EXPECT_EQ(g.signMax, c.signMax);
  EXPECT_EQ(g.signKindsNumber, c.kinds);
  EXPECT_EQ(g.mRocketCo, c.rockets);
  EXPECT_EQ(g.mGunHolderCo, c.secondGun);
  // Below level 10 the second gun's gauge shows how near its unlock is.
  if (!c.secondGun) {
    EXPECT_FLOAT_EQ(SecondGunGauge(g), static_cast<float>(c.level) * 0.1f);
  }
}

// The rows sit on both sides of each change: rockets between 1 and 2, the second gun and second
// sign kind between 9 and 10, a new sign range formula from 11, and the speed cap at 85. From
// level 11 the range is 15 x level - 130 to 20 x level - 170, so 84 gives 1130 to 1510.
INSTANTIATE_TEST_SUITE_P(Levels, StartUpLevelTest,
                         ::testing::Values(SavedLevel{0, 35, 10, 12, 1, false, false, 6},
                                           SavedLevel{1, 36, 10, 12, 1, false, false, 7},
                                           SavedLevel{2, 37, 12, 15, 1, true, false, 8},
                                           SavedLevel{4, 39, 15, 20, 1, true, false, 13},
                                           SavedLevel{9, 44, 20, 30, 1, true, false, 30},
                                           SavedLevel{10, 45, 20, 30, 2, true, true, 35},
                                           SavedLevel{11, 46, 35, 50, 2, true, true, 40},
                                           SavedLevel{84, 119, 1130, 1510, 2, true, true, 405},
                                           SavedLevel{85, 120, 1145, 1530, 2, true, true, 410},
                                           SavedLevel{200, 120, 2870, 3830, 2, true, true, 985}),
                         [](const ::testing::TestParamInfo<SavedLevel>& test) {
                           // Test names may hold only letters, digits and underscores, so a
                           // negative level would need another form because of its minus sign.
                           return "Level" + std::to_string(test.param.level);
                         });

class LevelUpTest : public test::BoardTest {
 protected:
  void SetUp() override {
    StartRun();
    QuietBoard();
  }

  MenuManager& Menus() const { return *gm().mManager; }

  // The level's target is met by the call that counts the next broken sign.
  void MeetTarget(int32_t level) {
    // Leaves the count one short and lets the call supply the last sign. For level 0 the target is
    // 6, so 5 are preset and the call makes it 6.
    gm().Level = level;
    gm().UfoDestroyed = gm().GetUfoNumForLevel(level + 1) - 1;
    gm().UfoDestroyFunction();
  }
};

TEST_F(LevelUpTest, TheSixthBrokenSignRaisesTheLevelAndFreezesPlayBehindThePanels) {
  PlaceRow(2, 7.0f);
  FloatingSign& sign = Dress(2, 1, 10);
  gm().UfoDestroyed = 5;
  gm().UfoNumber = 6;
  gm().Score = 50;
  // Set to the level 0 value, so that 36 further down can only come from applying level 1.
  gm().speed = 35;
  // Start-up has already logged "ShowAndSetLevel(0)"; without clearing, that line would satisfy
  // the check below.
  logs.Clear();
  sign.SignHit(100000);  // a bomb
  StepSeconds(0.1f);
  ASSERT_EQ(gm().Level, 1);
  EXPECT_TRUE(logs.Contains("ShowAndSetLevel(0)"));
  EXPECT_TRUE(logs.Contains("ShowAndSetLevel lnext:6   des:6   num:6"));
  EXPECT_EQ(gm().UfoDestroyed, 0);
  EXPECT_EQ(gm().UfoNumber, 0);
  EXPECT_EQ(BarText(gm(), 1).text, "1");
  EXPECT_EQ(BarText(gm(), 2).text, "2");
  EXPECT_EQ(BarFill(gm()), 0.0f);
  EXPECT_EQ(gm().GetUfoNumForLevel(gm().Level + 1), 7);
  EXPECT_EQ(gm().speed, 36);  // the new level's settings
  EXPECT_EQ(logs.CountPrefix("Diff:"), 1);
  EXPECT_TRUE(gm().sound_levelup->IsPlaying());
  EXPECT_EQ(prefs.GetInt("interitt"), 1);  // level 1 is an ad occasion
  EXPECT_EQ(UpgradeState(gm()), 1);
  // The upgrade panel's animator is switched at once, but the level-up panel waits until the
  // slow-down has ended.
  EXPECT_FALSE(Menus().lvlUp->ActiveSelf());

  // The slow-down: a tenth off the time scale every tenth of a real second, eight times.
  Time& time = world.GetTime();
  // Measured in real time, because scaled time slows down with the very value under test. The
  // limit of 2 seconds ends the loop if the panel does not appear.
  const double start = time.realtime;
  float last = time.time_scale;
  int steps = 0;
  while (!Menus().lvlUp->ActiveSelf() && time.realtime - start < 2.0) {
    Step();
    if (time.time_scale < last) ++steps;
    last = time.time_scale;
  }
  ASSERT_TRUE(Menus().lvlUp->ActiveSelf());
  // Eight drops of a tenth from 1 would stop at 0.2, so the freeze depends on the last step
  // writing 0.
  EXPECT_EQ(steps, 8);  // the last one sets 0
  // Eight waits of a tenth of a second, each ending on a frame boundary.
  EXPECT_GE(time.realtime - start, 0.7);
  EXPECT_LE(time.realtime - start, 1.0);
  EXPECT_EQ(time.time_scale, 0.0f);
  EXPECT_FALSE(Menus().pauseBtn->ActiveSelf());
  // The 50 held before plus 10 for the sign; the size of the hit, 100000, does not count.
  EXPECT_EQ(gm().ScoreLastValue(), 60);

  const float frozen = Row(2).LocalPosition().y;
  Step(10);
  EXPECT_EQ(Row(2).LocalPosition().y, frozen);

  TapButton("LvlUpDisable");
  EXPECT_EQ(time.time_scale, 1.0f);
  EXPECT_FALSE(Menus().lvlUp->ActiveSelf());
  EXPECT_TRUE(Menus().pauseBtn->ActiveSelf());
  EXPECT_EQ(UpgradeState(gm()), 0);
  Step(2);
  EXPECT_LT(Row(2).LocalPosition().y, frozen);
}

TEST_F(LevelUpTest, AdOccasionsComeWithOddLevelsAndEveryLevelAboveFourteen) {
  const std::map<int32_t, int32_t> raisedBy = {{1, 1},  {2, 0},  {3, 1},  {10, 0}, {13, 1},
                                               {14, 0}, {15, 1}, {16, 1}, {17, 1}};
  for (const auto& [newLevel, raise] : raisedBy) {
    SCOPED_TRACE(newLevel);
    // Reset for each case, so that an earlier level's raise does not carry into the next
    // comparison.
    prefs.SetInt("interitt", 7);
    MeetTarget(newLevel - 1);
    ASSERT_EQ(gm().Level, newLevel);
    EXPECT_EQ(prefs.GetInt("interitt"), 7 + raise);
  }
}

TEST_F(LevelUpTest, AlreadyFrozenTheLevelUpShowsItsPanelAtOnce) {
  // With the time scale already 0 there is nothing to slow down, so the panel must be up without a
  // single frame being run.
  world.GetTime().time_scale = 0.0f;
  MeetTarget(0);
  EXPECT_TRUE(Menus().lvlUp->ActiveSelf());
  EXPECT_FALSE(Menus().pauseBtn->ActiveSelf());
  EXPECT_EQ(world.GetTime().time_scale, 0.0f);
}

TEST_F(LevelUpTest, AtMostOneLevelIsGainedPerBrokenSign) {
  gm().Level = 0;
  // Far beyond the target of 6. The surplus is dropped, not carried over, so the next level starts
  // from 0.
  gm().UfoDestroyed = 100;
  gm().UfoDestroyFunction();
  EXPECT_EQ(gm().Level, 1);
  EXPECT_EQ(gm().UfoDestroyed, 0);
}

// A store that cannot read the ad counter: the level-up goes on without an ad.
class NoAdCounterStore final : public PreferenceStore {
 public:
  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override {
    // Only reading this key fails. Everything else reaches the inner store, so start-up and saving
    // work as usual.
    if (key == "interitt") throw std::runtime_error("the ad counter cannot be read");
    return inner_.GetInt(key, fallback);
  }
  void SetInt(std::string_view key, int32_t value) override { inner_.SetInt(key, value); }
  std::map<std::string, int32_t> All() const override { return inner_.All(); }

 private:
  MemoryPreferenceStore inner_;
};

TEST(LevelUpAdFailureTest, AFailingAdStepLeavesTheLevelUpToFinish) {
  SeededRandom random{3};
  NoAdCounterStore store;
  // Builds its own world, since the shared fixture is tied to the in-memory store. It passes no
  // pointer, so the run is started by a direct call instead of a tap.
  World world{Services{&random, &store}};
  RegisterScenes(world);
  world.LoadSceneNow(0);
  world.Tick(1.0 / 60.0);
  GameManager& gm = *GameManager::Instance();
  gm.mManager->StartGame();
  LogCapture logs;
  gm.Level = 0;
  // Set to the full target of 6, because ShowAndSetLevel is called directly here and no broken
  // sign is counted first.
  gm.UfoDestroyed = 6;
  gm.ShowAndSetLevel(false);
  // 90 frames are 1.5 seconds, enough for the eight waits of a tenth of a second to finish.
  for (int i = 0; i < 90; ++i) world.Tick(1.0 / 60.0);
  EXPECT_EQ(gm.Level, 1);
  EXPECT_TRUE(gm.mManager->lvlUp->ActiveSelf());
  EXPECT_EQ(world.GetTime().time_scale, 0.0f);
  EXPECT_EQ(logs.CountPrefix("Sequence of"), 0);
}

}  // namespace
}  // namespace sky
