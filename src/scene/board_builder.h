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
  std::array<Node*, kLaneCount> bullets_last{};  // the lowest bullet of each lane
  Node* laser = nullptr;
};

Board BuildBoard(World& world, const SceneContent& content);

// A sign's and a bomb's parts, in the order of their part names; also for the test rigs
// that stand their own signs and bombs.
void AddSignParts(Node& sign, const SceneContent& content);
void AddBombParts(Node& bomb, const SceneLook& look);

}  // namespace sky::scene
