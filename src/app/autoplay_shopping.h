#pragma once
// The autoplay's purchases at a level-up, from the coin total and the price tags on the
// upgrade cards on screen.

#include "app/autoplay_sight.h"

namespace sky {

// The card to tap next: the cheapest one the coins pay for; among equal prices bullet power
// first, then laser power, then bullet speed. Null when none is affordable or on screen.
const SeenCard* NextPurchase(const Sight& sight);

}  // namespace sky
