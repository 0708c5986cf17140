/*
 * Checks through member function pointers that the three upgrade prices follow one formula, 100 *
 * next - 100, in wrapping 32-bit arithmetic.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "menus/menu_manager.h"

namespace sky {
namespace {

using CostFunction = int32_t (MenuManager::*)(int32_t) const;

TEST(UpgradeCostTest, EveryUpgradeCostsOneHundredPerLevelAboveTheFirst) {
  const MenuManager menu;
  struct Case {
    int32_t next, cost;
  };
  // For the smallest value the product is a multiple of 2^32 and wraps to 0, leaving -100.
  const Case cases[] = {
      {1, 0},
      {2, 100},
      {5, 400},
      {0, -100},
      {std::numeric_limits<int32_t>::max(), -200},  // 100 * (2^31 - 1) - 100 wraps
      {std::numeric_limits<int32_t>::min(), -100},
  };
  for (const CostFunction cost :
       {&MenuManager::getPowerUpCoin, &MenuManager::getSpeedUpCoin, &MenuManager::getLaserUpCoin}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.next);
      EXPECT_EQ((menu.*cost)(c.next), c.cost);
    }
  }
}

}  // namespace
}  // namespace sky
