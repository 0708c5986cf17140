#pragma once
// The board: the sign rows with their signs and pickups, the bullet lanes and the laser.

#include <array>

#include "scene/scene_content.h"
#include "scene/scene_geometry.h"

namespace sky {
class World;
class Node;
}  // namespace sky

namespace sky::scene {

struct Board {
  Node* signs_parent = nullptr;
  Node* bullets_parent = nullptr;
  std::array<Node*, kLanes> bullets_last{};  // the lowest bullet of each lane
  Node* laser = nullptr;
};

Board BuildBoard(World& world, const SceneContent& content);

}  // namespace sky::scene
