#include <optional>
#include <string>

#include "game/game_manager.h"
#include "game/hud_layout.h"
#include "game/upgrade_values.h"
#include "online/parse_decimal_int32.h"
#include "platform/graphic.h"
#include "platform/handle.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/scene_error.h"

namespace sky {
namespace {

constexpr int kPowerEntry = 0;
constexpr int kSpeedEntry = 1;
constexpr int kLaserEntry = 2;
constexpr int kCountUpSteps = 20;
constexpr float kCountUpStepSeconds = 0.05f;

// An upgrade entry shows its level (child 1) and the price of the next one (child 0's child 0).
void RefreshUpgradeEntry(Node* upgradePanel, int entry, int32_t level) {
  Node& row = Require(upgradePanel, "upgradePanel").Child(entry);
  row.Child(1).RequireComponent<Text>().text = std::to_string(level);
  row.Child(0).Child(0).RequireComponent<Text>().text = std::to_string(UpgradePrice(level));
}

}  // namespace

void GameManager::SetBulletPower() {
  bulletDamage = bulletPowerLevel;
  RefreshUpgradeEntry(upgradePanel, kPowerEntry, bulletPowerLevel);
}

void GameManager::SetBulletSpeed() {
  bulletSpeed = BulletSpeedForLevel(bulletSpeedLevel);
  RefreshUpgradeEntry(upgradePanel, kSpeedEntry, bulletSpeedLevel);
}

void GameManager::SetLaserPower() {
  laserDamage = LaserDamageForLevel(laserLevel);
  RefreshUpgradeEntry(upgradePanel, kLaserEntry, laserLevel);
}

// Counts the coin display from what it shows to `coin` in real time, so it also runs behind
// a frozen board. The steps use the difference taken at the start; the last shows `coin` as
// it is by then.
Sequence GameManager::SetCoinCo() {
  Text& display = CoinText(*this);
  const std::optional<int32_t> shown = ParseDecimalInt32(display.text);
  if (!shown) throw SceneError("the coin display shows no number: \"" + display.text + "\"");
  const int32_t start = *shown;
  Node& markerNode = CountUpMarker(*this);
  markerNode.SetActive(true);
  const int32_t diff = WrapSub(coin, start);
  Log::Write("Diff:" + std::to_string(diff));
  // The interface may go away while the count waits: each step checks it is still there.
  const Weak<Text> text = &display;
  const Weak<Node> marker = &markerNode;
  for (int32_t step = 0; step < kCountUpSteps; ++step) {
    Require(text.Get(), "coin display").text = std::to_string(CountUpValue(diff, step, start));
    co_await WaitRealtime{kCountUpStepSeconds};
  }
  Require(text.Get(), "coin display").text = std::to_string(coin);
  Require(marker.Get(), "count-up marker").SetActive(false);
}

}  // namespace sky
