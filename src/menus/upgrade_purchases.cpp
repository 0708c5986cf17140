#include <string_view>

#include "game/game_manager.h"
#include "game/upgrade_values.h"
#include "menus/menu_manager.h"
#include "platform/audio_source.h"
#include "platform/int32.h"
#include "platform/preference_store.h"
#include "platform/scene_error.h"

namespace sky {
namespace {

using ApplyUpgrade = void (GameManager::*)();

// Buys one level when the coins cover its price. The level and the coins left are stored
// together, so that closing the game after a purchase cannot keep the level and the coins.
void Purchase(PreferenceStore& prefs, int32_t GameManager::*levelField, std::string_view key,
              ApplyUpgrade apply) {
  GameManager& gm = GameManager::Current();
  int32_t& level = gm.*levelField;
  const int32_t price = UpgradePrice(level);
  if (gm.coin < price) return;
  if (gm.soundV == 1) Require(gm.sound_upgrade, "sound_upgrade").Play();
  gm.coin = WrapSub(gm.coin, price);
  level = WrapAdd(level, 1);
  prefs.SetInt(key, level);
  prefs.SetInt("Coin", gm.coin);
  (gm.*apply)();
  gm.SetCoinUI();
}

}  // namespace

void MenuManager::PowerUp() {
  Purchase(Prefs(), &GameManager::bulletPowerLevel, "BulletPowerLevel",
           &GameManager::SetBulletPower);
}

void MenuManager::SpeedUp() {
  Purchase(Prefs(), &GameManager::bulletSpeedLevel, "BulletSpeedLevel",
           &GameManager::SetBulletSpeed);
}

void MenuManager::LaserUp() {
  Purchase(Prefs(), &GameManager::laserLevel, "LaserLevel", &GameManager::SetLaserPower);
}

int32_t MenuManager::getPowerUpCoin(int32_t nextPower) const {
  return UpgradeCost(nextPower);
}
int32_t MenuManager::getSpeedUpCoin(int32_t nextSpeed) const {
  return UpgradeCost(nextSpeed);
}
int32_t MenuManager::getLaserUpCoin(int32_t nextLaser) const {
  return UpgradeCost(nextLaser);
}

}  // namespace sky
