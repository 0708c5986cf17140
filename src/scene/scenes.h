#pragma once

#include "scene/scene_options.h"

namespace sky {

class World;

// Registers every scene of the build under its build index; scene 0, the game, is the one
// that starts. The scenes' content (look, animations, sounds) is made at the first call.
void RegisterScenes(World& world, const SceneOptions& options = {});

}  // namespace sky
