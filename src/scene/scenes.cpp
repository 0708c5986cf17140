#include "scene/scenes.h"

#include "menus/scene_indices.h"
#include "platform/world.h"
#include "scene/game_scene.h"
#include "scene/scene_content.h"

namespace sky {

void RegisterScenes(World& world, const SceneOptions& options) {
  // Made once per process: every world and every load of the scene share it.
  static const scene::SceneContent content;
  world.RegisterScene(kMainScene,
                      [options](World& w) { scene::BuildGameScene(w, content, options); });
  SceneOptions playing = options;
  playing.play_at_once = true;
  world.RegisterScene(kPlayScene,
                      [playing](World& w) { scene::BuildGameScene(w, content, playing); });
}

}  // namespace sky
