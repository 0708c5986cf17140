/*
 * Translates a browser key name to a game key by scanning a fixed table, with no state between
 * calls. A name outside the table gives nullopt, which lets the caller leave that key to the
 * browser.
 */
#include "app/web/browser_keys.h"

#include <array>
#include <utility>

namespace sky {

std::optional<GameKey> BrowserKey(std::string_view key) {
  // The comparison is exact and case-sensitive. Letters stand in both cases because the browser
  // reports "A" rather than "a" under Shift or Caps Lock.
  static constexpr std::array<std::pair<std::string_view, GameKey>, 21> kKeys{{
      {"1", GameKey::kLane1},
      {"2", GameKey::kLane2},
      {"3", GameKey::kLane3},
      {"ArrowLeft", GameKey::kLeft},
      {"a", GameKey::kLeft},
      {"A", GameKey::kLeft},
      {"ArrowRight", GameKey::kRight},
      {"d", GameKey::kRight},
      {"D", GameKey::kRight},
      {"ArrowUp", GameKey::kNextGun},
      {"ArrowDown", GameKey::kNextGun},
      {"w", GameKey::kNextGun},
      {"W", GameKey::kNextGun},
      {"s", GameKey::kNextGun},
      {"S", GameKey::kNextGun},
      {"Tab", GameKey::kNextGun},
      {"Enter", GameKey::kConfirm},
      {" ", GameKey::kConfirm},
      {"Escape", GameKey::kBack},
      {"m", GameKey::kSound},
      {"M", GameKey::kSound},
  }};
  for (const auto& [name, game_key] : kKeys) {
    if (name == key) return game_key;
  }
  return std::nullopt;
}

}  // namespace sky
