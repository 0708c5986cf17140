/*
 * Compares the coins with each upgrade's next price on every update and colours the cards to
 * match. SayWhy, called by a refused purchase, and OnEnable write the same note, so showing the
 * panel again replaces an old refusal with the hint.
 */
#include "menus/upgrade_cards.h"

#include <string>

#include "game/game_manager.h"
#include "game/upgrade_values.h"
#include "platform/graphic.h"
#include "platform/int32.h"
#include "platform/scene_error.h"

namespace sky {
namespace {

constexpr const char* kHint = "Spend your coins on upgrades.";

}  // namespace

// The order must match the card numbers in the purchase table: 0 power, 1 speed, 2 laser. The
// index is not checked.
int32_t UpgradeCards::LevelOf(const GameManager& gm, int card) {
  const std::array<int32_t, kCards> levels{gm.bulletPowerLevel, gm.bulletSpeedLevel, gm.laserLevel};
  return levels[static_cast<size_t>(card)];
}

void UpgradeCards::OnEnable() {
  if (note) note->text = kHint;
}

void UpgradeCards::Update() {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return;
  for (int card = 0; card < kCards; ++card) {
    const bool affordable = gm->coin >= UpgradePrice(LevelOf(*gm, card));
    const auto index = static_cast<size_t>(card);
    Require(faces[index], "faces").color = affordable ? faceColour : disabledColour;
    Require(priceTags[index], "priceTags").color = affordable ? priceColour : disabledColour;
  }
}

void UpgradeCards::SayWhy(int card, int32_t level, int32_t coins) {
  // With a price of 50 and 30 coins, the note asks for 20 more.
  const int32_t missing = WrapSub(UpgradePrice(level), coins);
  const char* caption = captions[static_cast<size_t>(card)];
  Require(note, "note").text =
      std::string(caption) + ": " + std::to_string(missing) + " more coins needed";
}

}  // namespace sky
