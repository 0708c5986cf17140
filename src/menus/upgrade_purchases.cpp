#include <string_view>

#include "game/game_manager.h"
#include "game/upgrade_values.h"
#include "menus/menu_manager.h"
#include "menus/upgrade_cards.h"
#include "platform/audio_source.h"
#include "platform/int32.h"
#include "platform/preference_store.h"
#include "platform/scene_error.h"

namespace sky {
namespace {

using ApplyUpgrade = void (GameManager::*)();

struct Upgrade {
  int32_t GameManager::*levelField;
  std::string_view key;
  ApplyUpgrade apply;
  int card;  // its card on the upgrade panel
};

constexpr Upgrade kPower{&GameManager::bulletPowerLevel, "BulletPowerLevel",
                         &GameManager::SetBulletPower, 0};
constexpr Upgrade kSpeed{&GameManager::bulletSpeedLevel, "BulletSpeedLevel",
                         &GameManager::SetBulletSpeed, 1};
constexpr Upgrade kLaser{&GameManager::laserLevel, "LaserLevel", &GameManager::SetLaserPower, 2};

// Buys one level when the coins cover its price. The level and the coins left are stored
// together, so that closing the game after a purchase cannot keep the level and the coins.
// A refusal changes nothing; the cards say what is missing.
void Purchase(PreferenceStore& prefs, UpgradeCards* cards, const Upgrade& upgrade) {
  GameManager& gm = GameManager::Current();
  int32_t& level = gm.*upgrade.levelField;
  const int32_t price = UpgradePrice(level);
  if (gm.coin < price) {
    if (cards) cards->SayWhy(upgrade.card, level, gm.coin);
    return;
  }
  if (gm.soundV == 1) Require(gm.sound_upgrade, "sound_upgrade").Play();
  gm.coin = WrapSub(gm.coin, price);
  level = WrapAdd(level, 1);
  prefs.SetInt(upgrade.key, level);
  prefs.SetInt("Coin", gm.coin);
  (gm.*upgrade.apply)();
  gm.SetCoinUI();
}

}  // namespace

void MenuManager::PowerUp() { Purchase(Prefs(), upgradeCards, kPower); }

void MenuManager::SpeedUp() { Purchase(Prefs(), upgradeCards, kSpeed); }

void MenuManager::LaserUp() { Purchase(Prefs(), upgradeCards, kLaser); }

int32_t MenuManager::getPowerUpCoin(int32_t nextPower) const { return UpgradeCost(nextPower); }
int32_t MenuManager::getSpeedUpCoin(int32_t nextSpeed) const { return UpgradeCost(nextSpeed); }
int32_t MenuManager::getLaserUpCoin(int32_t nextLaser) const { return UpgradeCost(nextLaser); }

}  // namespace sky
