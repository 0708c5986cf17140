#pragma once
// Where things stand on each lane (1 to 3, left to right): the middle lane sits nearer the
// guns. One table for the game's code and the scene that places the same pieces.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

#include "playfield/board_layout.h"

namespace sky {

// A sign's home in its row, by lane.
inline constexpr std::array<glm::vec3, kLaneCount> kSignHome{
    {{-2.0f, -0.8f, -3.4f}, {0.0f, -0.8f, -2.0f}, {2.0f, -0.8f, -3.4f}}};
// A gun at rest, by lane, in the space of the guns' parent.
inline constexpr std::array<glm::vec3, kLaneCount> kGunRest{
    {{-1.95f, 0.2f, 2.07f}, {0.0f, 0.2f, 3.58f}, {1.95f, 0.2f, 2.07f}}};
// Where the rocket starts its strike, by lane.
inline constexpr std::array<glm::vec3, kLaneCount> kRocketStart{
    {{-2.0f, -1.42f, 4.92f}, {0.0f, -1.42f, 6.6f}, {2.0f, -1.42f, 4.92f}}};

// A sign's home for lanes 1 and 2 by number; any other lane is the right-hand one.
inline glm::vec3 SignHome(int32_t lane) {
  if (lane == 1) return kSignHome[0];
  if (lane == 2) return kSignHome[1];
  return kSignHome[2];
}

}  // namespace sky
