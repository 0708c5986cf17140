/*
 * Builds the floor with its pads and guns, the rocket and the camera as three separate top-level
 * nodes of the world. BuildPlayfield hangs the ground, the pads and the guns under the floor in a
 * fixed order, because one of them is then fetched by index, and hands back pointers to the
 * components it made. Both guns and the rocket take their materials and animator controllers from
 * the shared content, so nothing here makes its own.
 */
#include "scene/playfield_builder.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/world.h"
#include "playfield/floor.h"
#include "playfield/floor_btn.h"
#include "playfield/gun.h"
#include "scene/node_parts.h"
#include "scene/scene_geometry.h"
#include "targets/rocket_code.h"

namespace sky::scene {
namespace {

// The ground reaches under the board and to the bottom edge of the camera's view.
constexpr glm::vec3 kGroundPosition{0.0f, -0.06f, 1.5f};
// The slab's top lies at -0.06 + 0.05 = -0.01, under the pads' tops at 0.05, so the two surfaces
// never coincide. In depth it runs from z -5 to 8.
constexpr glm::vec3 kGroundSize{10.0f, 0.1f, 13.0f};
constexpr glm::vec3 kGunBasePosition{0.0f, 0.15f, 0.0f};
constexpr glm::vec3 kGunBaseSize{0.9f, 0.3f, 0.9f};
constexpr glm::vec3 kGunBarrelPosition{0.0f, 0.65f, 0.0f};
// The barrel spans heights 0.25 to 1.05 and the base 0 to 0.3, so they overlap by 0.05 and show no
// gap.
constexpr glm::vec3 kGunBarrelSize{0.35f, 0.8f, 0.35f};
// The gun shows the shape of the sign kind its bullets fly at full speed against, on a
// barrel of that kind's colour.
constexpr glm::vec3 kEmblemPosition{0.0f, 0.7f, 0.19f};
// The barrel's radius is 0.175, so the emblem at z 0.19 floats 0.015 in front of it, on the
// camera's side. Widen the barrel past 0.38 and it swallows the emblem's centre.
constexpr glm::vec3 kEmblemSize{0.3f, 0.3f, 1.0f};
constexpr glm::vec3 kMissileSize{0.3f, 0.9f, 0.3f};
constexpr glm::vec3 kTrailPosition{0.0f, -0.6f, 0.0f};
constexpr glm::vec3 kTrailSize{0.2f, 0.4f, 0.2f};

// Gun 0 (type 1) starts on the middle lane; gun 1 (type 2) starts knocked out until the
// level-10 unlock brings it in.
constexpr int kFirstGunType = 1;
constexpr int kFirstGunLane = 2;
constexpr int kSecondGunType = 2;
// Not a lane: lanes count from 1, so 0 is free to mean that the gun is off the board.
constexpr int kKnockedOut = 0;
constexpr int kParkingLane = 1;  // where a knocked-out gun waits, hidden

void BuildFloorButtons(Node& floor_node, const SceneLook& look) {
  Node& buttons = floor_node.AddChild("FloorButtons");
  for (int lane = 1; lane <= kLaneCount; ++lane) {
    // Lanes count from 1 but the array from 0: lane 3 reads entry 2. The pad takes only x and z
    // from the gun's rest and keeps its own height.
    const glm::vec3 rest = kGunRest[lane - 1];
    Node& button =
        AddMesh(buttons, "FloorBtn" + std::to_string(lane), MeshShape::kBox, look.floor_button,
                {rest.x, kFloorButtonHeight, rest.z}, kFloorButtonSize);
    button.SetTag("Floor");
    button.AddComponent<FloorBtn>().number = lane;
    AddBoxCollider(button, glm::vec3(0.0f), glm::vec3(1.0f), false);  // the node's scale
  }
}

// A gun carries no collider, so the ray of a tap reaches the floor button under it.
Gun& AddGun(Node& guns, int type, int lane, const SceneContent& content) {
  Node& node = guns.AddChild("Gun" + std::to_string(type));
  // Lane 2 reads entry 1. A knocked-out gun has lane 0, which would read entry -1, so it borrows
  // the parking lane's entry 0, while its location below still says 0.
  node.SetLocalPosition(kGunRest[(lane == kKnockedOut ? kParkingLane : lane) - 1]);
  auto& gun = node.AddComponent<Gun>();
  gun.type = type;
  gun.location = lane;
  node.AddComponent<Animator>().controller = content.animations.gun_move;
  // Body lies between the gun and its meshes so that two animators can run at once: the gun's own
  // moves it across the lanes, Body's lifts the meshes within it. On a single node both would
  // write the same position.
  Node& body = node.AddChild("Body");
  body.AddComponent<Animator>().controller = content.animations.gun_body;
  AddMesh(body, "Base", MeshShape::kCylinder, content.look.gun_base, kGunBasePosition,
          kGunBaseSize);
  // Types count from 1 too, so type 2 takes entry 1 here and for the emblem's sprite. A type
  // outside 1 to kKinds would read past the array.
  AddMesh(body, "Barrel", MeshShape::kCylinder, content.look.gun_finish[type - 1],
          kGunBarrelPosition, kGunBarrelSize);
  Node& emblem = body.AddChild("Emblem");
  emblem.SetLocalPosition(kEmblemPosition);
  emblem.SetLocalScale(kEmblemSize);
  auto& picture = emblem.AddComponent<SpriteRenderer>();
  picture.sprite = content.look.sign_shape[type - 1];
  picture.color = kTextLight;
  node.SetActive(lane != kKnockedOut);
  return gun;
}

RocketCode& BuildRocket(World& world, const SceneContent& content) {
  Node& node = world.CreateNode("Rocket");
  node.SetLocalPosition(kRocketStart[0]);
  auto& rocket = node.AddComponent<RocketCode>();
  node.AddComponent<Animator>().controller = content.animations.rocket;
  AddMesh(node, kRocketBodyName, MeshShape::kCylinder, content.look.rocket, glm::vec3(0.0f),
          kMissileSize);
  AddMesh(node, kRocketTrailName, MeshShape::kCylinder, content.look.rocket_flame, kTrailPosition,
          kTrailSize);
  // Placed at the offset where the clip ends the missile's flight. Both use the same constant, so
  // moving the impact moves the burst with it.
  AddParticles(node, "Destruction", content.look.explosion, kRocketImpactOffset, false);
  // The controller plays its strike on enable, so the node must rest switched off until a strike
  // is due.
  node.SetActive(false);
  return rocket;
}

}  // namespace

Playfield BuildPlayfield(World& world, const SceneContent& content) {
  const SceneLook& look = content.look;
  Node& floor_node = world.CreateNode("Floor");
  auto& floor = floor_node.AddComponent<Floor>();
  AddMesh(floor_node, "Ground", MeshShape::kBox, look.ground, kGroundPosition, kGroundSize);
  BuildFloorButtons(floor_node, look);
  Node& guns = floor_node.AddChild("Guns");
  // Ground is child 0 and FloorButtons child 1. A child added ahead of the buttons would leave
  // this pointing at the wrong node.
  floor.floorBtnsP = &floor_node.Child(1);
  floor.gunsP = &guns;
  floor.FBtnNormalMat = look.floor_button;
  floor.FBtnSelectedMat = look.floor_button_lit;
  Playfield playfield;
  playfield.floor = &floor;
  // A braced list is evaluated left to right, so type 1 becomes child 0 of Guns and entry 0 here,
  // type 2 child 1 and entry 1.
  playfield.guns = {&AddGun(guns, kFirstGunType, kFirstGunLane, content),
                    &AddGun(guns, kSecondGunType, kKnockedOut, content)};
  playfield.rocket = &BuildRocket(world, content);
  return playfield;
}

void BuildCamera(World& world) {
  Node& node = world.CreateNode("Main Camera");
  node.SetLocalPosition(kCameraPosition);
  // A negative turn about +x tips a view along −z downward. Over the 18 units to z = 0, 2 degrees
  // lower the line of sight by about 0.63, from height 5 to 4.37.
  node.SetLocalRotation(
      glm::angleAxis(glm::radians(kCameraPitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f)));
  node.AddComponent<Camera>().field_of_view = kCameraFieldOfView;
}

}  // namespace sky::scene
