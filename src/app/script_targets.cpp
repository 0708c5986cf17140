/*
 * Finds the screen point a script target stands for at this moment. Lanes and pickups are nodes in
 * the world, projected through the main camera; controls already have a screen position, and a
 * plain point is returned as it is. Failures the code tests for come back as a reason in
 * `missing`, with no point, which the script player logs.
 */
#include "app/script_targets.h"

#include <limits>

#include "game/game_manager.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/interface_system.h"
#include "platform/node.h"
#include "platform/ui_rect.h"
#include "platform/world.h"
#include "playfield/board_layout.h"
#include "playfield/floor.h"

namespace sky {
namespace {

constexpr int kFloorButtons = 1;  // the floor node's child that holds the lane buttons

TargetPoint Missing(std::string why) { return {std::nullopt, std::move(why)}; }

TargetPoint Project(World& world, const Node& node) {
  const Camera* camera = world.MainCamera();
  if (!camera) return Missing("no main camera");
  // The conversion to vec2 drops the depth and keeps x and y.
  return {glm::vec2(camera->WorldToScreenPoint(node.WorldPosition())), {}};
}

TargetPoint Lane(World& world, const GameManager& gm, int lane) {
  if (!gm.floor) return Missing("no floor");
  const Node& buttons = gm.floor->GetNode().Child(kFloorButtons);
  // Scripts count lanes from 1 and children count from 0, so lane 1 is child 0. The range is not
  // checked here.
  return Project(world, buttons.Child(lane - 1));
}

// The lowest active pickup of that slot over all rows; the first of equally low ones.
TargetPoint LowestPickup(World& world, const GameManager& gm, RowSlot slot, const char* what) {
  if (!gm.SignsParent) return Missing("no sign rows");
  const Node* lowest = nullptr;
  // Starting at infinity lets the first active pickup win whatever its height. With heights 3, 1,
  // 1 the second row is chosen, as an equal height does not replace it.
  float height = std::numeric_limits<float>::infinity();
  for (int r = 0; r < gm.SignsParent->ChildCount(); ++r) {
    const Node& pickup = gm.SignsParent->Child(r).Child(Index(slot));
    if (pickup.ActiveInHierarchy() && pickup.WorldPosition().y < height) {
      lowest = &pickup;
      height = pickup.WorldPosition().y;
    }
  }
  if (!lowest) return Missing(std::string("no ") + what + " on the board");
  return Project(world, *lowest);
}

TargetPoint Control(World& world, const std::string& operation) {
  const Button* button = FindButton(world, operation);
  // A missing button and a button without a UiRect both end as null here and give the same
  // message.
  const UiRect* rect = button ? button->GetNode().GetComponent<UiRect>() : nullptr;
  if (!rect) return Missing("no control on screen calls " + operation);
  return {rect->ScreenPosition(), {}};
}

}  // namespace

TargetPoint LocateTarget(World& world, const ScriptTarget& target) {
  // Points and controls are settled before the game manager is asked for, so they work while there
  // is none, as between a run's end and the next load.
  if (target.kind == ScriptTargetKind::kPoint) return {target.point, {}};
  if (target.kind == ScriptTargetKind::kButton) return Control(world, target.button);
  const GameManager* gm = GameManager::Instance();
  if (!gm) return Missing("no game manager");
  switch (target.kind) {
    case ScriptTargetKind::kLane:
      return Lane(world, *gm, target.lane);
    case ScriptTargetKind::kBomb:
      return LowestPickup(world, *gm, RowSlot::kBomb, "bomb");
    case ScriptTargetKind::kWormhole:
      return LowestPickup(world, *gm, RowSlot::kWormhole, "wormhole");
    default:
      return Missing("no such target");
  }
}

}  // namespace sky
