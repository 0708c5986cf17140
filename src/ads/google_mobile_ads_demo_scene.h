#pragma once
// The banner sample's own small scene. No scene table registers it yet.

#include <string>

namespace sky {

class World;

// One node with the sample, showing its progress in `text`, which must outlive the scene.
void BuildGoogleMobileAdsDemoScene(World& world, std::string& text);

}  // namespace sky
