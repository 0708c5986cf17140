#include "app/autoplay_shopping.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace sky {
namespace {

// Power multiplies every bullet; the laser wears down every sign that comes low; speed only
// shortens the bullets' way up.
constexpr std::array<std::string_view, kUpgradeCards> kPreference{"PowerUp", "LaserUp", "SpeedUp"};

auto Rank(const SeenCard& card) {
  return std::distance(kPreference.begin(),
                       std::find(kPreference.begin(), kPreference.end(), card.operation));
}

}  // namespace

const SeenCard* NextPurchase(const Sight& sight) {
  const SeenCard* best = nullptr;
  for (const SeenCard& card : sight.cards) {
    if (!card.on_screen || card.price > sight.coins) continue;
    if (!best || card.price < best->price ||
        (card.price == best->price && Rank(card) < Rank(*best))) {
      best = &card;
    }
  }
  return best;
}

}  // namespace sky
