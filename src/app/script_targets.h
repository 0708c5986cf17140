#pragma once
// Where a script's target lies on the screen now, in pixels (origin bottom left).

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "app/input_script.h"

namespace sky {

class World;

// The target's screen point, or why there is none at the moment (no such pickup on the
// board, the control is not on screen, no game manager or camera).
struct TargetPoint {
  std::optional<glm::vec2> point;
  std::string missing;
};

TargetPoint LocateTarget(World& world, const ScriptTarget& target);

}  // namespace sky
