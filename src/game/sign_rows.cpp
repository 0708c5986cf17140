#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "game/draw_over.h"
#include "game/game_manager.h"
#include "game/tutorial_step.h"
#include "platform/handle.h"
#include "platform/int32.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/random.h"
#include "platform/scene_error.h"
#include "platform/time.h"
#include "playfield/board_layout.h"
#include "playfield/lane_positions.h"
#include "targets/floating_sign.h"

namespace sky {
namespace {

constexpr float kNoNearestSign = 10.0f;  // signs at this height or above are not yet near

constexpr int32_t kPickupRoll = 3;  // the pickup draw's value that brings a pickup
constexpr int32_t kBombKind = 1;    // the kind draw's value that makes it a bomb
constexpr int32_t kBombTutorialDelay = 8;
constexpr int32_t kWormholeTutorialDelay = 9;

constexpr int kSlideSteps = 9;  // eight eighths, then exactly on the destination
constexpr float kSlideStep = 0.125f;

// In place, as in the bullet pass: a new vector is copied through the stack.
void SetHeight(Node& node, float y) {
  glm::vec3 p = node.LocalPosition();
  p.y = y;
  node.SetLocalPosition(p);
}

Node& Slot(const Node& row, RowSlot slot) { return row.Child(Index(slot)); }

// The sign of lane k + 1. The board gives each sign's node its FloatingSign first, where
// FloatingSign::Of finds it without a search: the passes ask for the signs of every low row
// on every frame.
FloatingSign& SignAt(const Node& row, int k) { return FloatingSign::Of(row.Child(k)); }

bool AnySignActive(const Node& row) {
  for (int k = 0; k < kLaneCount; ++k) {
    if (row.Child(k).ActiveSelf()) return true;
  }
  return false;
}

// Keeps minFS on the lowest active sign of each slot index.
void UpdateNearestSigns(GameManager& gm, const Node& row) {
  for (int k = 0; k < kLaneCount; ++k) {
    const Node& sign = row.Child(k);
    if (!sign.ActiveSelf()) continue;
    FloatingSign*& nearest = gm.minFS[static_cast<size_t>(k)];
    if (nearest && &nearest->GetNode() == &sign) continue;  // it cannot lie below itself
    const float b = nearest ? nearest->GetNode().WorldPosition().y : kNoNearestSign;
    if (sign.WorldPosition().y < b) nearest = &FloatingSign::Of(sign);
  }
}

// Low signs fire at the guns below them; a lane with a gun but no armed sign of its own
// draws one over from a lane without a gun (draw_over.h).
void FireOrShift(GameManager& gm, Node& row) {
  const std::array<bool, kLaneCount> hasGun = LanesWithGuns(gm);
  const std::array<int, kLaneCount> source = DrawOvers(gm, row);
  for (int k = 0; k < kLaneCount; ++k) {
    const FloatingSign& sign = SignAt(row, k);
    if (hasGun[static_cast<size_t>(k)] && sign.Armed() && !sign.Breaking()) {
      sign.Part(SignPart::kBeam).SetActive(true);
    }
  }
  for (int k = 0; k < kLaneCount; ++k) {
    const int m = source[static_cast<size_t>(k)];
    if (m != kNoDrawOver) gm.StartSequence(gm.UfoMove(k + 1, &row.Child(m)));
  }
}

// How far the rows go down in this frame, the same for each. The row pass moves each row
// once it has looked for the nearest signs where that cannot wait for the move (see the
// pass).
float RowFall(const GameManager& gm) {
  const float f = gm.wormhole ? 0.5f : 1.0f;
  return gm.GetTime().delta_time * static_cast<float>(gm.speed) * f / 100.0f;
}

// Draws whether a refilled row gets a pickup, which one and on which lane; the lane slot
// of the pickup, if any.
std::optional<int> DrawPickup(GameManager& gm, Node& row) {
  Random& rng = gm.Rng();
  if (rng.Range(0, gm.ItemChanceValue()) != kPickupRoll) return std::nullopt;
  const bool bomb = rng.Range(0, 4) == kBombKind;
  if (bomb && !gm.tuto_2_bomb) {
    gm.StartSequence(gm.TutoEnableCo(StepNumber(TutorialStep::kBomb), kBombTutorialDelay));
  }
  if (!bomb && !gm.tuto_3_time) {
    gm.StartSequence(gm.TutoEnableCo(StepNumber(TutorialStep::kTime), kWormholeTutorialDelay));
  }
  const int v = rng.Range(0, kLaneCount);
  Node& pickup = Slot(row, bomb ? RowSlot::kBomb : RowSlot::kWormhole);
  pickup.SetLocalPosition({row.Child(v).LocalPosition().x, kPickupHeight, kPickupDepth});
  pickup.SetActive(true);
  return v;
}

void ThreeSignFill(GameManager& gm, Node& row) {
  SetHeight(row, kRefillHeight);
  const std::optional<int> v = DrawPickup(gm, row);
  if (!v) {
    gm.UfoNumber = WrapAdd(gm.UfoNumber, 3);
    return;
  }
  for (int k = 0; k < kLaneCount; ++k) {
    row.Child(k).SetActive(k != *v);
    if (k != *v) gm.UfoNumber = WrapAdd(gm.UfoNumber, 1);
  }
}

void TwoSignFill(GameManager& gm, Node& row) {
  SetHeight(row, kRefillHeight);
  const int u = gm.Rng().Range(0, kLaneCount);
  const std::optional<int> v = DrawPickup(gm, row);
  if (!v) {
    row.Child(u).SetActive(false);
    gm.UfoNumber = WrapAdd(gm.UfoNumber, 2);
    return;
  }
  for (int k = 0; k < kLaneCount; ++k) {
    if (k == *v || k == u) {
      row.Child(k).SetActive(false);
    } else {
      gm.UfoNumber = WrapAdd(gm.UfoNumber, 1);
    }
  }
}

// Once the level has put its whole target into play, rows come back empty.
void OneSignFill(GameManager& gm, Node& row, int32_t target) {
  SetHeight(row, kRefillHeight);
  if (gm.UfoNumber >= target) {
    for (int k = 0; k < kLaneCount; ++k) row.Child(k).SetActive(false);
    return;
  }
  const int u = gm.Rng().Range(0, kLaneCount);
  for (int k = 0; k < kLaneCount; ++k) {
    row.Child(k).SetActive(k == u);
    if (k == u) gm.UfoNumber = WrapAdd(gm.UfoNumber, 1);
  }
}

void Recycle(GameManager& gm, Node& row) {
  for (int k = 0; k < kLaneCount; ++k) SignAt(row, k).Reset();
  Slot(row, RowSlot::kWormhole).SetActive(false);
  Slot(row, RowSlot::kBomb).SetActive(false);
  for (int k = 0; k < kLaneCount; ++k) {
    FloatingSign*& nearest = gm.minFS[static_cast<size_t>(k)];
    if (nearest && &nearest->GetNode() == &row.Child(k)) nearest = nullptr;
  }
  const int32_t tk = gm.Rng().Range(1, 101);
  Log::Write("tk=" + std::to_string(tk));
  const int32_t target = gm.GetUfoNumForLevel(WrapAdd(gm.Level, 1));
  const int32_t c3 = gm.GetUfoPossibility(3);
  const int32_t c2 = gm.GetUfoPossibility(2);
  if (tk < c3 && gm.UfoNumber < WrapSub(target, 2)) {
    ThreeSignFill(gm, row);
  } else if (tk < c2 && gm.UfoNumber < WrapSub(target, 1)) {
    TwoSignFill(gm, row);
  } else {
    OneSignFill(gm, row, target);
  }
}

}  // namespace

// Rows descend, switch the laser on while low with signs, fire or shift their signs, and
// come back to the top refilled by the level's rules.
void GameManager::RowPass() {
  laserZone = false;
  Node& rows = Require(SignsParent, "SignsParent");
  const float fall = RowFall(*this);
  for (int r = 0; r < rows.ChildCount(); ++r) {
    Node& row = rows.Child(r);
    const float y = row.LocalPosition().y;
    if (y > kRecycleHeight) {
      // Only the rows up to the first one in the laser zone fire or shift on a tick.
      const float next = y - fall;
      const bool fires = !laserZone && next < kFiringHeight;
      // The nearest signs are looked for before the move and after it. After a move down the
      // second look finds all the first would (the row's signs only got lower, the other rows
      // stood), so the first is needed only where it may be the only one: where the turn may
      // stop at a missing piece before the second (firing or shifting, no laser, too few
      // slots), or where the row rose.
      if (fires || !(next <= y) || !LaserBeam || row.ChildCount() < kLaneCount) {
        UpdateNearestSigns(*this, row);
      }
      SetHeight(row, next);
      if (!laserZone && next < kLaserHeight && AnySignActive(row)) laserZone = true;
      if (fires) FireOrShift(*this, row);
    } else {
      UpdateNearestSigns(*this, row);  // the recycling forgets the nearest signs it finds
      Recycle(*this, row);
    }
    // Set on every row, as the zone is known so far: a frame may switch it off and on again.
    if (Node& laser = Require(LaserBeam, "LaserBeam"); laser.ActiveSelf() != laserZone) {
      laser.SetActive(laserZone);
    }
    UpdateNearestSigns(*this, row);
  }
}

// Slides a sign to another lane's place in its row, eight eighths a frame, firing its beam.
Sequence GameManager::UfoMove(int32_t target, Node* tr) {
  Node& sign = Require(tr, "tr");
  Log::Write("UfoMove " + std::to_string(target) + "," + sign.Name());
  FloatingSign::Of(sign).Part(SignPart::kBeam).SetActive(true);
  const glm::vec3 destination = SignHome(target);
  const glm::vec3 step = (destination - sign.LocalPosition()) * kSlideStep;
  const Weak<Node> moving = &sign;
  co_await EndOfFrame{};
  for (int count = 1;; ++count) {
    Node& node = Require(moving.Get(), "tr");
    if (count == kSlideSteps) {
      node.SetLocalPosition(destination);
      break;
    }
    node.SetLocalPosition(node.LocalPosition() + step);
    co_await EndOfFrame{};
  }
}

}  // namespace sky
