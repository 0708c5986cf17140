#include "game/upgrade_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace sky {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct LevelValues {
  int32_t level, bulletSpeed, laserDamage, price;
};

TEST(UpgradeValuesTest, ValuesByLevel) {
  const LevelValues table[] = {
      {1, 250, 2, 100},   {2, 300, 5, 200},     {3, 350, 15, 300},
      {4, 400, 30, 400},  {5, 450, 50, 500},    {6, 500, 75, 600},
      {8, 600, 140, 800}, {10, 700, 225, 1000}, {20, 1200, 950, 2000},  // no cap on any level
  };
  for (const LevelValues& row : table) {
    SCOPED_TRACE(row.level);
    EXPECT_EQ(BulletSpeedForLevel(row.level), row.bulletSpeed);
    EXPECT_EQ(LaserDamageForLevel(row.level), row.laserDamage);
    EXPECT_EQ(UpgradePrice(row.level), row.price);
  }
}

TEST(UpgradeValuesTest, LaserRuleSetsTheFirstTwoLevelsByHand) {
  // The general rule 5 * (L * L - L) / 2 would give 0 at level 1.
  EXPECT_EQ(LaserDamageForLevel(1), 2);
  EXPECT_EQ(LaserDamageForLevel(2), 5);
  EXPECT_EQ(LaserDamageForLevel(3), 15);
  EXPECT_EQ(LaserDamageForLevel(0), 0);
  EXPECT_EQ(LaserDamageForLevel(-1), 5);   // 5 * (1 + 1) / 2
  EXPECT_EQ(LaserDamageForLevel(-3), 30);  // 5 * (9 + 3) / 2
}

TEST(UpgradeValuesTest, HugeStoredLevelsWrapAsThirtyTwoBitNumbers) {
  // Each product and difference keeps its low 32 bits; the laser's halving truncates.
  const LevelValues cases[] = {
      {kMax, 150, -1073741819, -100},
      {kMin, 200, -1073741824, 0},
      {65536, 3277000, -163840, 6553600},
      {21474836, 1073742000, -294205258, 2147483600},  // the last price within the range
      {21474837, 1073742050, -186831078, -2147483596},
  };
  for (const LevelValues& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(BulletSpeedForLevel(c.level), c.bulletSpeed);
    EXPECT_EQ(LaserDamageForLevel(c.level), c.laserDamage);
    EXPECT_EQ(UpgradePrice(c.level), c.price);
  }
  EXPECT_LT(UpgradePrice(21474837), 0);  // the first level whose price wraps negative
}

TEST(UpgradeValuesTest, CostOfALevelIsThePriceShownOneLevelBelow) {
  EXPECT_EQ(UpgradeCost(1), 0);
  EXPECT_EQ(UpgradeCost(2), 100);
  EXPECT_EQ(UpgradeCost(5), 400);
  for (const int32_t level : {1, 2, 7, 1000, kMax, kMin, -5}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(UpgradeCost(WrapAdd(level, 1)), UpgradePrice(level));
  }
}

std::vector<int32_t> CountUp(int32_t from, int32_t to) {
  std::vector<int32_t> shown;
  for (int32_t step = 0; step < 20; ++step)
    shown.push_back(CountUpValue(WrapSub(to, from), step, from));
  return shown;
}

TEST(UpgradeValuesTest, CountUpStepsInSinglePrecision) {
  EXPECT_EQ(CountUp(100, 107),
            (std::vector<int32_t>{100, 100, 100, 101, 101, 101, 102, 102, 102, 103,
                                  103, 103, 104, 104, 104, 105, 105, 105, 106, 106}));
  EXPECT_EQ(CountUp(42, 42), std::vector<int32_t>(20, 42));
  // Down by 7 truncates toward zero: 100 - 0.35 shows 99.
  EXPECT_EQ(CountUp(100, 93), (std::vector<int32_t>{100, 99, 99, 98, 98, 98, 97, 97, 97, 96,
                                                    96,  96, 95, 95, 95, 94, 94, 94, 93, 93}));
  // Large totals lose the low digits as single precision does.
  EXPECT_EQ(CountUpValue(0, 0, 16777217), 16777216);
}

TEST(UpgradeValuesTest, CountUpBeyondTheIntRangeGivesIntMin) {
  // coin 2e9 over a shown -1e9 wraps the difference negative; the sum leaves the int range.
  const int32_t diff = WrapSub(2000000000, -1000000000);
  EXPECT_EQ(CountUpValue(diff, 19, -1000000000), kMin);
  EXPECT_EQ(CountUpValue(0, 0, kMax), kMin);  // 2147483647 rounds up to 2^31 as a float
  EXPECT_EQ(CountUpValue(0, 0, kMin), kMin);
  EXPECT_EQ(TruncateToInt32(std::nanf("")), kMin);
  EXPECT_EQ(TruncateToInt32(-2.9f), -2);
  EXPECT_EQ(TruncateToInt32(2147483520.0f), 2147483520);
}

}  // namespace
}  // namespace sky
