#include "playfield/floor.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "game/game_manager.h"
#include "game/tutorial_step.h"
#include "menus/menu_manager.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/int32.h"
#include "platform/interface_system.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/random.h"
#include "platform/scene_error.h"
#include "platform/world.h"
#include "playfield/board_layout.h"
#include "playfield/floor_btn.h"
#include "playfield/gun.h"

namespace sky {
namespace {

// The gun move looks at no more guns than there are lanes.
constexpr int kMaxMovableGuns = kLaneCount;
// A gun's child 0 wobbles while the gun moves.
constexpr int kMovingChildState = 2;
// Wormhole tokens are drawn from [0, kWormHoleTokens).
constexpr int32_t kWormHoleTokens = 90000;
// The tutorial pages that freeze play until their pickup is tapped.
constexpr int kBombPage = StepNumber(TutorialStep::kBomb);
constexpr int kWormholePage = StepNumber(TutorialStep::kTime);

// A float in its shortest round-trip text, as the log lines show it.
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// What the pointer's screen position lies over, if anything.
std::optional<RaycastHit> CastPointer(World& world) {
  const Camera& camera = Require(world.MainCamera(), "main camera");
  return world.GetPhysics().Raycast(camera.ScreenPointToRay(world.GetPointer().position));
}

Node& HitNode(const RaycastHit& hit) { return hit.collider->GetNode(); }

// The last of the first guns under `guns` that stands in `lane`, or null.
Gun* GunInLane(const Node& guns, int32_t lane) {
  Gun* found = nullptr;
  const int count = std::min(guns.ChildCount(), kMaxMovableGuns);
  for (int i = 0; i < count; ++i) {
    Gun& gun = guns.Child(i).RequireComponent<Gun>();
    if (gun.location == lane) found = &gun;
  }
  return found;
}

// Starts the gun's move animation from lane `from` to lane `to`.
void StartMove(Gun& gun, int32_t from, int32_t to) {
  gun.location = to;
  gun.inAnimation = true;
  Node& node = gun.GetNode();
  node.RequireComponent<Animator>().SetInteger("state", WrapAdd(WrapMul(from, 10), to));
  node.Child(0).RequireComponent<Animator>().SetInteger("state", kMovingChildState);
}

// The floor button of lane k + 1.
FloorBtn& LaneButton(const Floor& floor, int k) {
  return floor.GetNode().Child(1).Child(k).RequireComponent<FloorBtn>();
}

void Light(const FloorBtn& button, const MaterialRef& material) {
  button.GetNode().RequireComponent<MeshRenderer>().material = material;
}

// Moves the gun of the starting lane to the destination; a gun standing there swaps.
void MoveGuns(const Floor& floor) {
  const Node& guns = Require(floor.gunsP, "gunsP");
  Gun* moving = GunInLane(guns, floor.startingPoint);
  Gun* displaced = GunInLane(guns, floor.destinationPoint);
  if (!moving) return;
  StartMove(*moving, floor.startingPoint, floor.destinationPoint);
  if (displaced) StartMove(*displaced, floor.destinationPoint, floor.startingPoint);
}

// Released over a floor button: the gun of the starting lane moves there.
void ReleaseOverButton(Floor& floor, const FloorBtn& button) {
  Log::Write("FBTN=" + std::to_string(button.number));
  if (floor.startingPoint == 0 || floor.startingPoint == button.number) {
    floor.ResetValues();
    return;
  }
  floor.destinationPoint = button.number;
  Log::Write("D:" + std::to_string(floor.destinationPoint) +
             "    S:" + std::to_string(floor.startingPoint));
  MoveGuns(floor);
  floor.ResetValues();
}

// Whether the board stands still because of a pickup's tutorial page, and not behind a
// panel (pause, level-up, menu, game over) or in the game-over slow motion.
bool FrozenByPickupPage(const Floor& floor, const GameManager& gm) {
  if (!(floor.GetTime().time_scale < 1.0f)) return false;
  const Node& pages = Require(gm.tutorialPanel, "tutorialPanel");
  if (!pages.Child(kBombPage).ActiveSelf() && !pages.Child(kWormholePage).ActiveSelf()) {
    return false;
  }
  return !Require(Require(gm.mManager, "mManager").pausePanel, "pausePanel").ActiveSelf();
}

// A tap on a pickup un-freezes a tutorial page that stopped play, and marks the pickup's
// own page as seen so that it never comes after the player has used the pickup.
void CloseTutorialFor(Floor& floor, bool GameManager::*seen, bool log_time_set) {
  GameManager& gm = GameManager::Current();
  if (FrozenByPickupPage(floor, gm)) {
    if (log_time_set) Log::Write("TimeSet");
    floor.GetTime().time_scale = 1.0f;
    gm.TutoDisable();
  }
  if (!(gm.*seen)) {
    gm.*seen = true;
    gm.TutoDisable();
  }
}

void ReleaseOverBomb(Floor& floor, Node& bomb) {
  Log::Write("hitBomb");
  CloseTutorialFor(floor, &GameManager::tuto_2_bomb, true);
  Log::Write("Bomb");
  floor.StartSequence(floor.BombExplode(&bomb));
}

void ReleaseOverWormHole(Floor& floor, Node& wormHole) {
  Log::Write("hitWormHole");
  CloseTutorialFor(floor, &GameManager::tuto_3_time, false);
  Log::Write("WormHole");
  wormHole.SetActive(false);
  floor.StartSequence(floor.WormHoleFunction(floor.Rng().Range(0, kWormHoleTokens)));
}

// The pointer went down: a press on a floor button starts a selection.
void Press(Floor& floor) {
  Log::Write("Down   True");
  const auto hit = CastPointer(floor.GetWorld());
  if (!hit) return;
  FloorBtn* button = HitNode(*hit).GetComponent<FloorBtn>();
  if (!button) {
    floor.ResetValues();
    return;
  }
  if (floor.startingPoint != 0) return;  // a pending selection is not replaced
  floor.startingPoint = button->number;
  Light(*button, floor.FBtnSelectedMat);
}

// The pointer went up: over a button it ends the selection, over a pickup it sets it off.
void Release(Floor& floor) {
  Log::Write("Up   True");
  const auto hit = CastPointer(floor.GetWorld());
  if (!hit) return;  // released over nothing: the selection stays
  Node& node = HitNode(*hit);
  if (node.CompareTag("Floor")) {
    ReleaseOverButton(floor, node.RequireComponent<FloorBtn>());
    return;
  }
  floor.ResetValues();
  if (node.CompareTag("Bomb")) {
    ReleaseOverBomb(floor, node);
  } else if (node.CompareTag("WormHole")) {
    ReleaseOverWormHole(floor, node);
  }
}

// The pointer is held with a selection: light the button under it.
void Hold(Floor& floor) {
  const auto hit = CastPointer(floor.GetWorld());
  if (!hit) return;
  if (FloorBtn* button = HitNode(*hit).GetComponent<FloorBtn>()) {
    Light(*button, floor.FBtnSelectedMat);
    return;
  }
  for (int k = 0; k < kLaneCount; ++k) {
    if (k + 1 != floor.startingPoint) Light(LaneButton(floor, k), floor.FBtnNormalMat);
  }
}

}  // namespace

const std::array<const Gun*, 2>& Floor::WatchedGuns() {
  const Node& guns = Require(gunsP, "gunsP");
  if (watched_parent_ != &guns) {
    watched_guns_ = {&guns.Child(0).RequireComponent<Gun>(),
                     &guns.Child(1).RequireComponent<Gun>()};
    watched_parent_ = &guns;
  }
  return watched_guns_;
}

void Floor::Update() {
  const std::array<const Gun*, 2>& guns = WatchedGuns();
  if ((guns[0]->inAnimation || guns[1]->inAnimation) &&
      (startingPoint != 0 || destinationPoint != 0)) {
    // A selection cannot live while a gun moves.
    ResetValues();
    return;
  }
  // A press on an on-screen control is the control's, up to its release.
  if (GetWorld().Interface().PointerCaptured()) return;
  const PointerState& pointer = GetWorld().GetPointer();
  if (pointer.pressed) {
    Press(*this);
  } else if (pointer.released) {
    Release(*this);
  } else if (pointer.held && startingPoint != 0) {
    Hold(*this);
  }
}

void Floor::ResetValues() {
  startingPoint = 0;
  destinationPoint = 0;
  for (int k = 0; k < kLaneCount; ++k) Light(LaneButton(*this, k), FBtnNormalMat);
}

void Floor::PointerEnter(int32_t point) {
  Log::Write("pointerEnter" + std::to_string(point) + " " + FloatText(GetTime().delta_time));
  if (startingPoint == 0) {
    startingPoint = point;
  } else if (point != startingPoint) {
    destinationPoint = point;
  }
}

void Floor::PointerUp() {
  Log::Write("pointerUp " + FloatText(GetTime().delta_time));
  if (startingPoint >= 1 && destinationPoint >= 1) {
    const Node& guns = Require(gunsP, "gunsP");
    // An occupied lane takes no gun; without the animation there is no swap either.
    if (!GunInLane(guns, destinationPoint)) {
      if (Gun* gun = GunInLane(guns, startingPoint)) gun->location = destinationPoint;
    }
  }
  startingPoint = 0;
  destinationPoint = 0;
}

void Floor::PointerExit() {
  if (startingPoint >= 1 && destinationPoint >= 1) {
    startingPoint = 0;
    destinationPoint = 0;
  }
}

OperationTable Floor::Operations() const {
  static constexpr Operation kOperations[] = {
      SKY_OPERATION(Floor, ResetValues),
      SKY_OPERATION(Floor, PointerUp),
      SKY_OPERATION(Floor, PointerExit),
  };
  return kOperations;
}

}  // namespace sky
