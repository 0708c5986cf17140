#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_manager.h"
#include "game/game_scene_fixture.h"
#include "platform/graphic.h"
#include "platform/node.h"

namespace sky {
namespace {

class UpgradesTest : public test::GameSceneTest {
 protected:
  void SetUp() override {
    LoadGame();
    Step();
  }

  Node& CoinPanel() const { return gm().LevelBarUI->Parent()->Child(2); }
  std::string& CoinText() const { return CoinPanel().Child(0).RequireComponent<Text>().text; }
  bool MarkerShown() const { return CoinPanel().Child(1).ActiveSelf(); }
  // An upgrade entry's level text and price text.
  std::string EntryLevel(int entry) const {
    return gm().upgradePanel->Child(entry).Child(1).RequireComponent<Text>().text;
  }
  std::string EntryPrice(int entry) const {
    return gm().upgradePanel->Child(entry).Child(0).Child(0).RequireComponent<Text>().text;
  }

  // Runs a count-up with one real-time step per frame and returns what the display showed
  // after its start and after each frame until it ended.
  std::vector<std::string> RunCountUp() {
    std::vector<std::string> shown;
    gm().StartSequence(gm().SetCoinCo());
    shown.push_back(CoinText());
    while (MarkerShown()) {
      world.Tick(kCountUpFrame);
      shown.push_back(CoinText());
    }
    return shown;
  }

  // Longer than one 0.05 s step, so each frame resumes the count-up once.
  static constexpr double kCountUpFrame = 0.06;
};

TEST_F(UpgradesTest, SettersDeriveTheCombatValuesAndRefreshTheirEntries) {
  gm().bulletPowerLevel = 7;
  gm().bulletSpeedLevel = 20;
  gm().laserLevel = 3;
  gm().SetBulletPower();
  gm().SetBulletSpeed();
  gm().SetLaserPower();
  EXPECT_EQ(gm().bulletDamage, 7);
  EXPECT_EQ(gm().bulletSpeed, 1200);
  EXPECT_EQ(gm().laserDamage, 15);
  EXPECT_EQ(EntryLevel(0), "7");
  EXPECT_EQ(EntryPrice(0), "700");
  EXPECT_EQ(EntryLevel(1), "20");
  EXPECT_EQ(EntryPrice(1), "2000");
  EXPECT_EQ(EntryLevel(2), "3");
  EXPECT_EQ(EntryPrice(2), "300");
}

TEST_F(UpgradesTest, CountUpFrom100To107ShowsEachStepThenTheTotal) {
  gm().coin = 100;
  gm().SetCoinUI();
  gm().coin = 107;
  logs.Clear();
  ASSERT_EQ(world.GetTime().time_scale, 0.0f);  // behind the main menu: the count runs in real time
  const std::vector<std::string> shown = RunCountUp();
  EXPECT_EQ(shown, (std::vector<std::string>{"100", "100", "100", "101", "101", "101", "102",
                                             "102", "102", "103", "103", "103", "104", "104",
                                             "104", "105", "105", "105", "106", "106", "107"}));
  EXPECT_EQ(logs.CountPrefix("Diff:"), 1);
  EXPECT_TRUE(logs.Contains("Diff:7"));
  EXPECT_FALSE(MarkerShown());
}

TEST_F(UpgradesTest, CountUpUsesTheStartDifferenceAndEndsOnTheCoinsOfThatMoment) {
  gm().coin = 50;
  gm().SetCoinUI();
  gm().coin = 30;
  gm().StartSequence(gm().SetCoinCo());
  EXPECT_TRUE(MarkerShown());
  EXPECT_TRUE(logs.Contains("Diff:-20"));
  world.Tick(kCountUpFrame);
  EXPECT_EQ(CoinText(), "49");  // counts down by one a step
  gm().coin = 1000;             // coins earned meanwhile do not change the steps
  for (int i = 0; i < 18; ++i) world.Tick(kCountUpFrame);
  EXPECT_EQ(CoinText(), "31");
  world.Tick(kCountUpFrame);
  EXPECT_EQ(CoinText(), "1000");
  EXPECT_FALSE(MarkerShown());
}

TEST_F(UpgradesTest, CountUpWithNoDifferenceStillTakesTwentySteps) {
  gm().coin = 42;
  gm().SetCoinUI();
  const std::vector<std::string> shown = RunCountUp();
  EXPECT_EQ(shown, std::vector<std::string>(21, "42"));
}

TEST_F(UpgradesTest, CountUpOverAnUnreadableDisplayChangesNothing) {
  CoinText() = "12a";
  gm().coin = 99;
  gm().StartSequence(gm().SetCoinCo());
  Step(90);
  EXPECT_EQ(CoinText(), "12a");
  EXPECT_FALSE(MarkerShown());
  EXPECT_EQ(logs.CountPrefix("Diff:"), 0);
}

}  // namespace
}  // namespace sky
