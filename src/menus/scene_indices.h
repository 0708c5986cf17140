#pragma once
// The build indices of the game's scenes: the same board, opened at the main menu or, for a
// restart, straight into play.

namespace sky {

inline constexpr int kMainScene = 0;
inline constexpr int kPlayScene = 1;

}  // namespace sky
