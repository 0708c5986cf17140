#pragma once
// The browser's keyboard read as game keys (app/key_controls.h), as on the desktop: 1 2 3
// lanes; Left/Right or A/D step the picked gun; Up, Down, W, S or Tab pick the other gun;
// Enter, Space confirm; Escape back; M sound. `key` is the KeyboardEvent's key, which gives
// the keypad's digits as digits too.

#include <optional>
#include <string_view>

#include "app/key_controls.h"

namespace sky {

std::optional<GameKey> BrowserKey(std::string_view key);

}  // namespace sky
