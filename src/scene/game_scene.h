#pragma once
// Scene 0, the game: builds the whole node layout the game's code addresses by child
// index and wires every scene reference of the game manager, the menu and the floor.
//
// Roots, in creation order (which is also the order of their frame ticks):
//   GameManager, MenuManager, Main Camera, SignsParent, Bullets, LaserBeam, Floor, Rocket,
//   Sounds, Canvas, Ads.

#include "scene/scene_content.h"
#include "scene/scene_options.h"

namespace sky {
class World;
}  // namespace sky

namespace sky::scene {

void BuildGameScene(World& world, const SceneContent& content, const SceneOptions& options);

}  // namespace sky::scene
