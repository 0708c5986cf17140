#pragma once
// Everything the game scene is dressed with, made once at start-up and shared by every
// load of the scene: the look, the animation content and the sounds.

#include "scene/scene_animations.h"
#include "scene/scene_look.h"
#include "scene/sound_bank.h"

namespace sky::scene {

struct SceneContent {
  SceneLook look = MakeSceneLook();
  SceneAnimations animations = MakeSceneAnimations();
  SoundBank sounds = MakeSoundBank();
};

}  // namespace sky::scene
