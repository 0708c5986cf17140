#include <array>
#include <glm/glm.hpp>

#include "game/game_manager.h"
#include "game/gun_holder.h"
#include "game/tutorial_step.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/random.h"
#include "platform/scene_error.h"
#include "playfield/gun.h"
#include "playfield/lane_positions.h"
#include "targets/rocket_code.h"

namespace sky {
namespace {

// The scheduler rolls r in [0, kRollRange); below kStrikeRolls it strikes lane r mod 3 + 1.
constexpr int32_t kRollRange = 100;
constexpr int32_t kStrikeRolls = 25;
constexpr float kBeforeRoll = 2.0f;
constexpr float kCoolDown = 4.0f;
constexpr float kStrikeTime = 12.0f;  // the strike animation plays within it

// The gauge fills from empty to full in about 200 steps of kHolderStep seconds.
constexpr float kHolderStep = 0.05f;
constexpr float kGaugeRefill = 0.005f;

// Aims the rocket at the lane of the roll and sets it off.
void LaunchRocket(GameManager& gm, int32_t roll) {
  RocketCode& rocket = Require(gm.mRocket, "mRocket");
  rocket.target = roll % kLaneCount + 1;
  Node& node = rocket.GetNode();
  node.SetLocalPosition(kRocketStart.at(static_cast<size_t>(rocket.target - 1)));
  node.SetActive(true);
}

// The first lane from a random start that the partner does not stand in.
int32_t FreeLane(GameManager& gm, const Gun& partner) {
  const int32_t r = gm.Rng().Range(0, kLaneCount);
  int32_t lane = 0;
  for (int32_t step = 0; step < kLaneCount; ++step) {
    lane = (r + step) % kLaneCount + 1;
    if (lane != partner.location) break;
  }
  return lane;
}

// One holder step for gun k: refill its gauge while it is out, then put it back beside
// its partner.
void HoldGun(GameManager& gm, int k) {
  Gun& gun = GunOf(gm, k);
  if (gun.GetNode().ActiveSelf()) return;
  Image& gauge = HolderGauge(gm, k);
  if (gauge.FillAmount() < 1.0f) {
    gauge.SetFillAmount(gauge.FillAmount() + kGaugeRefill);
    return;
  }
  const Gun& partner = GunOf(gm, 1 - k);
  if (!partner.GetNode().ActiveSelf()) return;  // the run is over
  gun.location = FreeLane(gm, partner);
  gun.GetNode().SetLocalPosition(kGunRest.at(static_cast<size_t>(gun.location - 1)));
  gun.GetNode().SetActive(true);
}

}  // namespace

Sequence GameManager::RocketCortn() {
  for (;;) {
    co_await WaitSeconds{kBeforeRoll};
    const int32_t roll = Rng().Range(0, kRollRange);
    if (roll >= kStrikeRolls) {
      co_await WaitSeconds{kCoolDown};
      continue;
    }
    LaunchRocket(*this, roll);
    if (!tuto_4_rocket) StartSequence(TutoEnableCo(StepNumber(TutorialStep::kRocket), 0));
    co_await WaitSeconds{kStrikeTime};
    co_await WaitSeconds{kCoolDown};
  }
}

Sequence GameManager::GunHolderCo() {
  for (;;) {
    co_await WaitSeconds{kHolderStep};
    HoldGun(*this, 0);
    HoldGun(*this, 1);
  }
}

}  // namespace sky
