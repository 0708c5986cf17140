#pragma once

namespace sky {

class World;

// Registers every scene of the build under its build index; scene 0 is the one that starts.
void RegisterScenes(World& world);

}  // namespace sky
