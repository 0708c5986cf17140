#pragma once
// Which signs of a low row slide over to the guns: a lane with a gun but no armed sign of its
// own draws over the first armed sign, not breaking, of a lane without a gun. The row pass
// slides them once the row is below kFiringHeight; the interface warns of them before.

#include <array>

#include "playfield/board_layout.h"

namespace sky {

class GameManager;
class Node;

inline constexpr int kNoDrawOver = -1;

// Per lane (index 0 for lane 1), whether one of the guns stands there.
std::array<bool, kLaneCount> LanesWithGuns(const GameManager& gm);
// Per lane, the index of the lane whose sign slides there, or kNoDrawOver.
std::array<int, kLaneCount> DrawOvers(const GameManager& gm, const Node& row);

}  // namespace sky
