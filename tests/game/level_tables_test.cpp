// The level tables: targets, row chances and sign ranges, which need no scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/game_manager.h"
#include "platform/engine_fixture.h"
#include "platform/node.h"

namespace sky {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class LevelTablesTest : public test::EngineTest {
 protected:
  GameManager& gm = world.CreateNode("GameManager").AddComponent<GameManager>();
};

TEST_F(LevelTablesTest, SignsPerLevelTableThenFormula) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},
      {1, 6},
      {2, 7},
      {3, 8},
      {4, 10},
      {5, 13},
      {6, 16},
      {7, 19},
      {8, 22},
      {9, 25},
      {10, 30},
      {11, 35},
      {12, 40},
      {86, 410},
      {-1, -25},
      // 5 x lvl - 20 in 32-bit arithmetic: 5 x kMax wraps to 2147483643, 5 x kMin to kMin.
      {kMax, 2147483623},
      {kMin, 2147483628},
  };
  for (const auto& [lvl, signs] : cases) EXPECT_EQ(gm.GetUfoNumForLevel(lvl), signs) << lvl;
}

TEST_F(LevelTablesTest, LevelTargetIsTheNextLevelsEntry) {
  // Level 9 asks for argument 10, which the formula answers, not the table.
  const std::pair<int32_t, int32_t> cases[] = {{0, 6},  {1, 7},   {8, 25},
                                               {9, 30}, {10, 35}, {20, 85}};
  for (const auto& [level, target] : cases) {
    gm.Level = level;
    EXPECT_EQ(gm.GetUfoNumForLevel(gm.Level + 1), target) << level;
  }
}

TEST_F(LevelTablesTest, RowChancesByLevel) {
  struct Case {
    int32_t level, two, three;
  };
  const Case cases[] = {
      {0, 0, 0},  {1, 10, 0},   {2, 10, 0},   {3, 20, 0},    {5, 20, 0},   {6, 30, 0},
      {9, 30, 0}, {10, 85, 25}, {11, 85, 25}, {500, 85, 25}, {-1, 85, 25}, {kMax, 85, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    gm.Level = c.level;
    EXPECT_EQ(gm.GetUfoPossibility(2), c.two);
    // Every count other than 2 reads the three-sign chance.
    for (const int32_t num : {3, 1, 0, 4, -2}) EXPECT_EQ(gm.GetUfoPossibility(num), c.three) << num;
  }
}

TEST_F(LevelTablesTest, SignRangeBands) {
  struct Case {
    int32_t level, min, max;
  };
  const Case cases[] = {
      {kMin, 10, 12},
      {-3, 10, 12},
      {0, 10, 12},
      {1, 10, 12},
      {2, 12, 15},
      {3, 12, 15},
      {4, 15, 20},
      {6, 15, 20},
      {7, 20, 30},
      {10, 20, 30},
      {11, 35, 50},
      {12, 50, 70},
      {13, 65, 90},
      // Far above, the bands wrap as 32-bit integers do.
      {kMax, 2147483503, -190},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    gm.Level = c.level;
    gm.SetSignMin();
    EXPECT_EQ(gm.signMin, c.min);
    gm.SetSignMax();
    EXPECT_EQ(gm.signMax, c.max);
  }
}

}  // namespace
}  // namespace sky
