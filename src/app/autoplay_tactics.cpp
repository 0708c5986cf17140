#include "app/autoplay_tactics.h"

#include <algorithm>
#include <array>

namespace sky {
namespace {

// Rules of thumb a player learns from the screen, in heights above the floor: a row below
// kDangerHeight reaches the guns within seconds; signs fire their beams from about
// kSignFiringHeight.
constexpr float kDangerHeight = 4.0f;
constexpr float kSignFiringHeight = 1.4f;
// Urgency stops growing this close to the firing height.
constexpr float kClosest = 0.25f;
// A gun under signs of its own kind fires twice as fast.
constexpr float kKindBonus = 2.0f;
// A move stops the guns' fire for a moment: it must be worth that much more.
constexpr float kSwitchGain = 1.3f;
constexpr float kUnsafe = -1.0f;

// Each lane as the board shows it now.
struct Lanes {
  std::array<const SeenSign*, kLaneCount> lowest{};  // its lowest sign not firing
  std::array<bool, kLaneCount> firing{};             // a beam's ray shows in it
  std::optional<int> rocket;

  bool Unsafe(int lane) const { return firing[Index(lane)] || rocket == lane; }
  static size_t Index(int lane) { return static_cast<size_t>(lane - 1); }
};

Lanes Survey(const Sight& sight) {
  Lanes lanes;
  lanes.rocket = sight.rocket_lane;
  for (const SeenSign& sign : sight.signs) {
    const size_t k = Lanes::Index(sign.lane);
    if (sign.firing) {
      lanes.firing[k] = true;
      continue;
    }
    if (!lanes.lowest[k] || sign.height < lanes.lowest[k]->height) lanes.lowest[k] = &sign;
  }
  return lanes;
}

Touch Move(const Sight& sight, int from, int to) {
  return {sight.pads[Lanes::Index(from)], sight.pads[Lanes::Index(to)]};
}

// What a gun does for the board in a lane: more for lower signs and for its own kind.
float Value(const Lanes& lanes, const SeenGun& gun, int lane) {
  if (lanes.Unsafe(lane)) return kUnsafe;
  const SeenSign* sign = lanes.lowest[Lanes::Index(lane)];
  if (!sign) return 0.0f;
  const float urgency = 1.0f / std::max(sign->height - kSignFiringHeight, kClosest);
  return sign->shape == gun.shape ? urgency * kKindBonus : urgency;
}

// The guns on the floor, at most two.
struct Guns {
  std::array<const SeenGun*, kGunCount> at{};
  int count = 0;
};

Guns GunsShown(const Sight& sight) {
  Guns guns;
  for (const SeenGun& gun : sight.guns) {
    if (gun.shown) guns.at[static_cast<size_t>(guns.count++)] = &gun;
  }
  return guns;
}

// A bomb whose row comes low with signs left breaks them all.
std::optional<Touch> Bomb(const Sight& sight) {
  for (const SeenPickup& bomb : sight.bombs) {
    for (const SeenSign& sign : sight.signs) {
      if (sign.row == bomb.row && sign.height < kDangerHeight) return Tap(bomb.at);
    }
  }
  return std::nullopt;
}

// A wormhole slows the rows down while they are low.
std::optional<Touch> Wormhole(const Sight& sight) {
  if (sight.wormholes.empty()) return std::nullopt;
  for (const SeenSign& sign : sight.signs) {
    if (sign.height < kDangerHeight) return Tap(sight.wormholes.front().at);
  }
  return std::nullopt;
}

// The gun's lanes that do the most for the board; a move only when it is clearly better.
std::optional<Touch> Aim(const Sight& sight, const Lanes& lanes, const Guns& guns) {
  if (guns.count == 1) {
    const SeenGun& gun = *guns.at[0];
    int best = gun.lane;
    for (int lane = 1; lane <= kLaneCount; ++lane) {
      if (Value(lanes, gun, lane) > Value(lanes, gun, best)) best = lane;
    }
    const float now = Value(lanes, gun, gun.lane);
    if (best == gun.lane || Value(lanes, gun, best) <= std::max(now, 0.0f) * kSwitchGain) {
      return std::nullopt;
    }
    return Move(sight, gun.lane, best);
  }
  const SeenGun& a = *guns.at[0];
  const SeenGun& b = *guns.at[1];
  int best_a = a.lane;
  int best_b = b.lane;
  const float now = Value(lanes, a, a.lane) + Value(lanes, b, b.lane);
  float best_value = now;
  for (int la = 1; la <= kLaneCount; ++la) {
    for (int lb = 1; lb <= kLaneCount; ++lb) {
      const float value = Value(lanes, a, la) + Value(lanes, b, lb);
      if (la != lb && value > best_value) {
        best_a = la;
        best_b = lb;
        best_value = value;
      }
    }
  }
  if (best_value <= std::max(now, 0.0f) * kSwitchGain) return std::nullopt;
  if (best_a != a.lane) return Move(sight, a.lane, best_a);
  return Move(sight, b.lane, best_b);
}

}  // namespace

std::optional<Touch> PlayBoard(const Sight& sight, bool guns_free) {
  const Lanes lanes = Survey(sight);
  const Guns guns = GunsShown(sight);
  if (auto bomb = Bomb(sight)) return bomb;
  if (auto wormhole = Wormhole(sight)) return wormhole;
  if (guns_free && guns.count > 0) return Aim(sight, lanes, guns);
  return std::nullopt;
}

}  // namespace sky
