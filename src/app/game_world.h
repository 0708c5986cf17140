#pragma once
// The world every front end plays, set up in one place: the session's services with the
// front end's pointer, ad network and sound, the ad network stepped at Stage::kAds, and the
// game's scenes registered. Each front end adds what is its own (a renderer, the keys) and
// loads the first scene.

#include "platform/world.h"

namespace sky {

// What a front end brings to the world beside the session's services.
struct FrontEndParts {
  PointerSource& pointer;
  AdNetwork& ads;
  AudioOutput* audio = nullptr;  // none: silent
  bool debug_controls = false;   // the debug panel (--debug-controls)
};

class GameWorld final : public World {
 public:
  // `base`: the random numbers, the store, the network, the device id and the record server.
  GameWorld(Services base, const FrontEndParts& parts);
};

}  // namespace sky
