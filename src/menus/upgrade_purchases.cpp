// Placeholder: the real behaviour lands with its owner's branch.
#include "menus/menu_manager.h"

namespace sky {

void MenuManager::PowerUp() {}
void MenuManager::SpeedUp() {}
void MenuManager::LaserUp() {}
int32_t MenuManager::getPowerUpCoin(int32_t) const { return 0; }
int32_t MenuManager::getSpeedUpCoin(int32_t) const { return 0; }
int32_t MenuManager::getLaserUpCoin(int32_t) const { return 0; }

}  // namespace sky
