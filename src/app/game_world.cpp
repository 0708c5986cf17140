/*
 * Puts the front end's parts into the services before the World base is built from them, then adds
 * the ad step and registers the scenes, loading none.
 */
#include "app/game_world.h"

#include <utility>

#include "platform/ads/ad_network.h"
#include "scene/scenes.h"

namespace sky {
namespace {

Services WithFrontEnd(Services services, const FrontEndParts& parts) {
  services.pointer = &parts.pointer;
  services.ads = &parts.ads;
  services.audio = parts.audio;
  return services;
}

}  // namespace

GameWorld::GameWorld(Services base, const FrontEndParts& parts)
    : World(WithFrontEnd(std::move(base), parts)) {
  AddSystem(Stage::kAds, &parts.ads);
  RegisterScenes(*this, SceneOptions{.debug_controls = parts.debug_controls});
}

}  // namespace sky
