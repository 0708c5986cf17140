/*
 * Recomputes the pad's visibility, place and size from the game manager's current rocket at every
 * update, keeping no state between updates. Without a manager or a rocket the pad is hidden.
 */
#include "scene/strike_warning.h"

#include <cmath>

#include "game/game_manager.h"
#include "platform/node.h"
#include "platform/time.h"
#include "playfield/lane_positions.h"
#include "targets/rocket_code.h"

namespace sky::scene {
namespace {

constexpr float kLift = 0.08f;       // above the floor pads
constexpr float kPulseRate = 10.0f;  // radians a real second
constexpr float kPulse = 0.12f;      // of the pad's size
constexpr int kRocketBody = 0;       // hidden at the impact

}  // namespace

void StrikeWarning::Update() {
  const GameManager* gm = GameManager::Instance();
  Node& warning = Require(pad, "pad");
  const RocketCode* rocket = gm ? gm->mRocket : nullptr;
  const Node* node = rocket ? &rocket->GetNode() : nullptr;
  // The order matters: the null and range checks guard the child lookup and the array index below.
  const bool coming = node && node->ActiveSelf() && node->Child(kRocketBody).ActiveSelf() &&
                      rocket->target >= 1 && rocket->target <= kLaneCount;
  warning.SetActive(coming);
  if (!coming) return;
  // Targets count from 1, so target 1 reads entry 0.
  const glm::vec3 rest = kGunRest[static_cast<size_t>(rocket->target - 1)];
  warning.SetLocalPosition({rest.x, kLift, rest.z});
  // Swings between 0.88 and 1.12, about every 0.63 s.
  const float pulse = 1.0f + kPulse * std::sin(kPulseRate * static_cast<float>(GetTime().realtime));
  warning.SetLocalScale(size * pulse);
}

}  // namespace sky::scene
