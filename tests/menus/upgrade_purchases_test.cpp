/*
 * Buys upgrades through the menu's operations on the loaded scene and checks what a purchase
 * touches: coins, level, stored preferences, panel texts and sound. A table describes the three
 * upgrades, so the same steps run for each of them. Tests set coins and levels on the game manager
 * directly, or in the preferences before Launch when the load should pick them up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "game/game_manager.h"
#include "game/game_scene_fixture.h"
#include "menus/menu_manager.h"
#include "platform/audio_source.h"
#include "platform/graphic.h"
#include "platform/node.h"

namespace sky {
namespace {

// One purchase button: its operation, the level it raises and where that level is stored.
struct Upgrade {
  const char* button;
  int32_t GameManager::*level;
  const char* key;
  int entry;  // the upgrade panel's entry
};

const Upgrade kUpgrades[] = {
    {"PowerUp", &GameManager::bulletPowerLevel, "BulletPowerLevel", 0},
    {"SpeedUp", &GameManager::bulletSpeedLevel, "BulletSpeedLevel", 1},
    {"LaserUp", &GameManager::laserLevel, "LaserLevel", 2},
};

class UpgradePurchasesTest : public test::GameSceneTest {
 protected:
  void Launch() {
    LoadGame();
    Step();
  }
  // The text has no field of its own and is found by its place beside the level bar, so reordering
  // those nodes breaks this lookup.
  std::string CoinText() const {
    return gm().LevelBarUI->Parent()->Child(2).Child(0).RequireComponent<Text>().text;
  }
  std::string EntryText(int entry, bool price) const {
    Node& row = gm().upgradePanel->Child(entry);
    return (price ? row.Child(0).Child(0) : row.Child(1)).RequireComponent<Text>().text;
  }
  // Calls the operation by its name. A purchase refused for lack of coins still passes the
  // assertion, so callers check the outcome themselves.
  void Buy(const Upgrade& upgrade) { ASSERT_TRUE(menu().Call(upgrade.button)); }
};

TEST_F(UpgradePurchasesTest, ExactlyThePriceBuysOneLevel) {
  Launch();
  for (const Upgrade& upgrade : kUpgrades) {
    SCOPED_TRACE(upgrade.button);
    gm().coin = 100;
    // Silences the previous round's sound, so that playing afterwards can only come from this
    // purchase.
    gm().sound_upgrade->Stop();
    Buy(upgrade);
    EXPECT_EQ(gm().coin, 0);
    EXPECT_EQ(gm().*upgrade.level, 2);
    EXPECT_EQ(prefs.GetInt(upgrade.key), 2);
    EXPECT_EQ(EntryText(upgrade.entry, false), "2");
    EXPECT_EQ(EntryText(upgrade.entry, true), "200");
    EXPECT_EQ(CoinText(), "0");
    EXPECT_TRUE(gm().sound_upgrade->IsPlaying());
  }
  EXPECT_EQ(gm().bulletDamage, 2);
  EXPECT_EQ(gm().bulletSpeed, 300);
  EXPECT_EQ(gm().laserDamage, 5);
}

// Closing the game after a purchase must not keep both the level and the coins it cost.
TEST_F(UpgradePurchasesTest, APurchaseStoresTheCoinsLeftWithTheLevel) {
  prefs.SetInt("Coin", 1000);
  Launch();
  for (const auto& [upgrade, left] :
       {std::pair{kUpgrades[0], 900}, std::pair{kUpgrades[1], 800}, std::pair{kUpgrades[2], 700}}) {
    SCOPED_TRACE(upgrade.button);
    Buy(upgrade);
    EXPECT_EQ(prefs.GetInt(upgrade.key), 2);
    EXPECT_EQ(prefs.GetInt("Coin"), left);
  }
  // Changes only the coins in memory; the stored 700 would become 0 if the refused press saved
  // anything.
  gm().coin = 0;
  Buy(kUpgrades[0]);  // refused: nothing is stored
  EXPECT_EQ(prefs.GetInt("Coin"), 700);
}

// The prices add up as 100 + 200 + ... + 100 * (n - 1); for n = 5 that is 1000, or 50 * 5 * 4.
TEST_F(UpgradePurchasesTest, ReachingLevelNCostsFiftyTimesNTimesNMinusOne) {
  Launch();
  for (const int32_t n : {2, 3, 5, 10}) {
    SCOPED_TRACE(n);
    for (const Upgrade& upgrade : kUpgrades) {
      gm().*upgrade.level = 1;
      gm().coin = 50 * n * (n - 1);
      for (int press = 1; press < n; ++press) Buy(upgrade);
      EXPECT_EQ(gm().*upgrade.level, n);
      EXPECT_EQ(gm().coin, 0);
      Buy(upgrade);  // nothing left for the next level
      EXPECT_EQ(gm().*upgrade.level, n);
    }
  }
}

// Level 5 costs 400, which leaves 350 of the 750, too little for the 500 that level 6 costs.
TEST_F(UpgradePurchasesTest, TwoPressesWithCoinsForOneBuyOneLevel) {
  prefs.SetInt("BulletSpeedLevel", 4);
  Launch();
  gm().coin = 750;
  Buy(kUpgrades[1]);
  gm().sound_upgrade->Stop();
  Buy(kUpgrades[1]);
  EXPECT_EQ(gm().bulletSpeedLevel, 5);
  EXPECT_EQ(gm().coin, 350);
  EXPECT_EQ(prefs.GetInt("BulletSpeedLevel"), 5);
  EXPECT_EQ(CoinText(), "350");
  EXPECT_FALSE(gm().sound_upgrade->IsPlaying());  // the refused press is silent
}

TEST_F(UpgradePurchasesTest, WithSoundOffAPurchaseIsSilent) {
  prefs.SetInt("Zu4Sound", 0);
  Launch();
  gm().coin = 100;
  Buy(kUpgrades[0]);
  EXPECT_EQ(gm().bulletPowerLevel, 2);
  EXPECT_FALSE(gm().sound_upgrade->IsPlaying());
}

}  // namespace
}  // namespace sky
