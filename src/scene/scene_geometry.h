#pragma once
// Where the pieces of the game scene stand. World units; y is up, the camera looks along
// −z from in front of the board, and lanes 1 to 3 run left to right along +x. The board is
// a vertical wall of sign rows at the back; the guns stand on the floor in front of it.

#include <array>
#include <glm/glm.hpp>

#include "playfield/lane_positions.h"

namespace sky::scene {

// The board's counts, row slots, sign parts and heights (playfield/board_layout.h), and the
// signs' homes, guns' rests and the rocket's starts, by lane (the floor, which holds the
// guns, stands at the origin).
using sky::kGunRest;
using sky::kRocketStart;
using sky::kSignHome;

// A sign's world height is its row's height + kSignHome's y. kRowCount rows spaced evenly
// from kRecycleHeight to kRefillHeight keep the board evenly filled. Row 0 starts on the
// recycle height, so it is dressed on the first frame and the first sign comes down as
// soon as a run starts.
inline constexpr float kRowSpacing = (kRefillHeight - kRecycleHeight) / kRowCount;

// A sign block, and its trigger.
inline constexpr glm::vec3 kSignSize{1.5f, 1.0f, 0.8f};

// Bullets: one lane node under each lane's signs (x and z of its signs, at the floor), the
// bullets shown above 0. kBulletsPerLane fill 0 to kBulletTop at kBulletSpacing.
inline constexpr int kBulletsPerLane = static_cast<int>(kBulletTop / kBulletSpacing) + 1;
inline constexpr glm::vec3 kBulletSize{0.3f, 0.45f, 0.3f};

// The laser: a band across the three lanes over the low part of the board, up to the
// world height of the signs of a row that enters the laser zone (at kLaserHeight). Its depth
// takes in the middle signs' back and the side signs' front, and stays behind the pickups'
// front.
inline constexpr glm::vec3 kLaserCentre{0.0f, 2.2f, -2.7f};
inline constexpr glm::vec3 kLaserSize{6.0f, 4.0f, 1.0f};

// Pickup colliders reach forward, toward the camera, past the laser band, so that a ray
// meets the pickup first even while the laser is on.
inline constexpr glm::vec3 kPickupColliderCentre{0.0f, 0.0f, 0.4f};
inline constexpr glm::vec3 kPickupColliderSize{1.2f, 1.2f, 1.6f};

// Floor buttons: flat pads under the guns' rest positions.
inline constexpr glm::vec3 kFloorButtonSize{1.8f, 0.1f, 2.4f};
inline constexpr float kFloorButtonHeight = 0.0f;

// The main camera: in front of the board and a little above its middle, tilted slightly
// down, with a field of view that shows the top row, the floor and the three lanes on a
// 720 x 1280 portrait screen.
inline constexpr glm::vec3 kCameraPosition{0.0f, 5.0f, 18.0f};
inline constexpr float kCameraPitchDegrees = -2.0f;
inline constexpr float kCameraFieldOfView = 42.0f;

}  // namespace sky::scene
