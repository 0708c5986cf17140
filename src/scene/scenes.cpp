#include "scene/scenes.h"

#include "platform/world.h"
#include "scene/game_scene.h"
#include "scene/scene_content.h"

namespace sky {

void RegisterScenes(World& world, const SceneOptions& options) {
  // Made once per process: every world and every load of the scene share it.
  static const scene::SceneContent content;
  world.RegisterScene(0, [options](World& w) { scene::BuildGameScene(w, content, options); });
}

}  // namespace sky
