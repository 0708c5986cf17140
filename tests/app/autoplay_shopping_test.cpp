/*
 * Feeds hand-made sights of the upgrade panel to NextPurchase and checks which card it picks, or
 * that it picks none. The choice depends on the coins, the three prices and whether the cards are
 * on screen.
 */
#include "app/autoplay_shopping.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

Sight Panel(int coins, int power, int speed, int laser, bool on_screen = true) {
  Sight sight;
  sight.coins = coins;
  // The cards are listed power, speed, laser, unlike the tie order: at prices 200, 100, 100
  // LaserUp must win although SpeedUp comes first in the list.
  sight.cards = {SeenCard{"PowerUp", power, on_screen}, SeenCard{"SpeedUp", speed, on_screen},
                 SeenCard{"LaserUp", laser, on_screen}};
  return sight;
}

// The cheapest card the coins pay for; power, then laser, then speed at equal prices.
TEST(AutoplayShopping, BuysTheCheapestAffordableCardInItsOrderOfTies) {
  const struct {
    Sight sight;
    const char* expected;  // null: nothing to buy
  } cases[] = {
      {Panel(300, 100, 100, 100), "PowerUp"}, {Panel(300, 200, 100, 100), "LaserUp"},
      {Panel(300, 200, 100, 200), "SpeedUp"}, {Panel(100, 100, 200, 300), "PowerUp"},
      {Panel(250, 300, 200, 300), "SpeedUp"}, {Panel(99, 100, 100, 100), nullptr},
      {Panel(0, 0, 100, 100), "PowerUp"},     {Panel(1000, 100, 100, 100, false), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sight.coins);
    const SeenCard* card = NextPurchase(c.sight);
    if (!c.expected) {
      EXPECT_EQ(card, nullptr);
    } else {
      // Stops the test here on a null card, before the next line reads through it.
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(card->operation, c.expected);
    }
  }
}

}  // namespace
}  // namespace sky
