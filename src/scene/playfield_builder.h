#pragma once
// The playfield: the floor with its lane buttons and the two guns, the rocket, and the
// main camera that looks at it all.

#include <array>

#include "playfield/board_layout.h"
#include "scene/scene_content.h"

namespace sky {
class Floor;
class Gun;
class RocketCode;
class World;
}  // namespace sky

namespace sky::scene {

struct Playfield {
  Floor* floor = nullptr;
  std::array<Gun*, kGunCount> guns{};
  RocketCode* rocket = nullptr;
};

Playfield BuildPlayfield(World& world, const SceneContent& content);
void BuildCamera(World& world);

}  // namespace sky::scene
