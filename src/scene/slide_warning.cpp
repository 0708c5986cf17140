#include "scene/slide_warning.h"

#include "game/draw_over.h"
#include "game/game_manager.h"
#include "platform/node.h"
#include "platform/scene_error.h"
#include "platform/visuals.h"
#include "playfield/lane_positions.h"

namespace sky::scene {
namespace {

constexpr float kBeside = 1.05f;  // from the sign's centre, towards its destination
constexpr float kInFront = 0.5f;  // towards the camera, over the sign's face

}  // namespace

void SlideWarning::Update() {
  for (Node* arrow : arrows) {
    // Most frames show none: no call for SetActive to find nothing to do.
    if (Node& shown = Require(arrow, "arrows"); shown.ActiveSelf()) shown.SetActive(false);
  }
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->SignsParent) return;
  const Node& rows = *gm->SignsParent;
  const float top = kFiringHeight + band;
  for (int r = 0; r < rows.ChildCount(); ++r) {
    const Node& row = rows.Child(r);
    const float y = row.LocalPosition().y;
    if (y <= kFiringHeight || y > top) continue;
    const std::array<int, kLaneCount> source = DrawOvers(*gm, row);
    for (int lane = 0; lane < kLaneCount; ++lane) {
      const int from = source[static_cast<size_t>(lane)];
      if (from != kNoDrawOver) Point(lane, row.Child(from));
    }
  }
}

void SlideWarning::Point(int lane, const Node& sign) {
  Node& arrow = *arrows[static_cast<size_t>(lane)];
  const glm::vec3 at = sign.WorldPosition();
  const bool right = kSignHome[static_cast<size_t>(lane)].x > at.x;
  arrow.SetLocalPosition(at + glm::vec3(right ? kBeside : -kBeside, 0.0f, kInFront));
  arrow.RequireComponent<TextMesh>().text = right ? "\u25B6" : "\u25C0";
  arrow.SetActive(true);
}

}  // namespace sky::scene
