/*
 * Puts the banner sample on a fresh node and hands it the caller's string by address, not a copy.
 */
#include "ads/google_mobile_ads_demo_scene.h"

#include "ads/google_mobile_ads_demo_script.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sky {

void BuildGoogleMobileAdsDemoScene(World& world, std::string& text) {
  world.CreateNode("GoogleMobileAdsDemoScript").AddComponent<GoogleMobileAdsDemoScript>().txt =
      &text;
}

}  // namespace sky
