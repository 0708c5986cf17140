/*
 * Fills a world the caller owns with fixed geometry and hands back raw pointers to the few parts a
 * caller may want to inspect or change. BuildBoardScene is the entry point: it makes the camera,
 * then passes one BoardScene through the board and interface builders, each of which fills in its
 * own pointers. The small helpers create a node under a parent, set it up and return it for
 * further components. No random numbers or clock go in, so the layout is the same on each build.
 */
#pragma once
// A busy board built only from the engine's visuals, for the renderer's tests and benchmark:
// a floor with three lanes and their buttons, guns, bullets, rows of numbered signs, two
// bursts of particles, and an interface with texts, a level bar, a button and a panel.

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/visuals.h"
#include "platform/world.h"

namespace sky::test {

// Non-owning handles: the nodes and components belong to the world, so these must not be used
// after it is gone. Each stays null until the builder that sets it has run.
struct BoardScene {
  Camera* camera = nullptr;
  Node* sign = nullptr;       // the nearest sign of the middle lane
  TextMesh* count = nullptr;  // its count
  Node* gun = nullptr;        // the middle gun
  Text* score = nullptr;      // top centre of the interface
  Image* level_bar = nullptr;
  Button* pause = nullptr;
};

// Each call allocates a new material, so meshes share one only when they are given the same
// reference.
inline MaterialRef MakeMaterial(glm::vec4 color, glm::vec3 emission = glm::vec3(0.0f)) {
  return std::make_shared<Material>(Material{"m", color, emission});
}

inline Node& AddMesh(Node& parent, const std::string& name, MeshShape shape, glm::vec3 position,
                     glm::vec3 scale, MaterialRef material) {
  Node& node = parent.AddChild(name);
  node.SetLocalPosition(position);
  node.SetLocalScale(scale);
  auto& renderer = node.AddComponent<MeshRenderer>();
  renderer.shape = shape;
  renderer.material = std::move(material);
  return node;
}

// The rectangle draws nothing itself; callers add an Image, Text or Button to the returned node,
// and the pause node carries two of these.
inline Node& AddUi(Node& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
  Node& node = parent.AddChild(name);
  node.SetLocalPosition(glm::vec3(position, 0.0f));
  node.AddComponent<UiRect>().size = size;
  return node;
}

// The 61 meshes share the six materials made first: the floor, plus 20 for each of the three
// lanes.
inline void BuildBoardWorld(Node& board, BoardScene& scene) {
  const auto floor = MakeMaterial({0.25f, 0.28f, 0.36f, 1.0f});
  const auto lane = MakeMaterial({0.34f, 0.38f, 0.48f, 1.0f});
  const auto button = MakeMaterial({0.2f, 0.8f, 0.5f, 1.0f}, {0.1f, 0.3f, 0.2f});
  const auto gun = MakeMaterial({0.85f, 0.3f, 0.25f, 1.0f});
  const auto bullet = MakeMaterial({1.0f, 0.9f, 0.3f, 1.0f}, {0.5f, 0.4f, 0.1f});
  const auto sign_back = MakeMaterial({0.55f, 0.35f, 0.85f, 0.85f});
  auto square = std::make_shared<Sprite>(Sprite{"square", Sprite::Kind::kSquare});
  auto circle = std::make_shared<Sprite>(Sprite{"circle", Sprite::Kind::kCircle});
  AddMesh(board, "Floor", MeshShape::kBox, {0, -0.5f, -11}, {8, 1, 38}, floor);
  for (int l = 0; l < 3; ++l) {
    // Lanes 0, 1 and 2 fall at x = -2.2, 0 and 2.2.
    const float x = static_cast<float>(l - 1) * 2.2f;
    // A quarter turn about X lays the quad flat, so its 32 units of height run along Z. The 0.01
    // lift keeps it from coinciding with the floor's top at y = 0.
    AddMesh(board, "Lane", MeshShape::kQuad, {x, 0.01f, -14}, {1.8f, 32, 1}, lane)
        .SetLocalRotation(glm::angleAxis(-1.5708f, glm::vec3(1, 0, 0)));
    AddMesh(board, "FloorBtn", MeshShape::kBox, {x, 0.05f, 1.5f}, {1.6f, 0.1f, 1.2f}, button);
    Node& g = AddMesh(board, "Gun", MeshShape::kCylinder, {x, 0.5f, 1.5f}, {0.7f, 0.8f, 0.7f}, gun);
    // A child of the gun, so its offset and size are multiplied by the gun's scale: 1.2 long
    // becomes 0.84.
    AddMesh(g, "Barrel", MeshShape::kBox, {0, 0.3f, -0.6f}, {0.3f, 0.3f, 1.2f}, gun);
    if (l == 1) scene.gun = &g;
    for (int b = 0; b < 10; ++b) {
      AddMesh(board, "Bullet", MeshShape::kSphere, {x, 0.6f, -1.0f - 1.4f * static_cast<float>(b)},
              glm::vec3(0.3f), bullet);
    }
    for (int row = 0; row < 6; ++row) {
      Node& sign = board.AddChild("Sign");
      // Rows recede from the camera, from z = -8 for row 0 to z = -28 for row 5.
      sign.SetLocalPosition({x, 1.2f, -8.0f - 4.0f * static_cast<float>(row)});
      sign.SetLocalScale(glm::vec3(1.6f));
      // The parts are layered along Z towards the camera: backing behind, shape at 0, count at
      // 0.02, so that the number stays in front.
      AddMesh(sign, "Back", MeshShape::kBox, {0, 0, -0.08f}, {1, 1, 0.1f}, sign_back);
      auto& shape = sign.AddChild("Shape").AddComponent<SpriteRenderer>();
      // Alternates like a chessboard; the middle lane's nearest sign has 0 + 1 = 1 and gets the
      // square.
      shape.sprite = (row + l) % 2 ? square : circle;
      shape.color = {0.95f, 0.35f + 0.1f * static_cast<float>(row), 0.4f, 1.0f};
      Node& label = sign.AddChild("Count");
      label.SetLocalPosition({0, 0, 0.02f});
      auto& count = label.AddComponent<TextMesh>();
      // No two signs share a number, as the lane adds at most 2 to steps of 7: they run from 5 to
      // 5 + 35 + 2 = 42, and the sign kept in the scene reads 6.
      count.text = std::to_string(5 + 7 * row + l);
      count.size = 0.55f;
      if (l == 1 && row == 0) {
        scene.sign = &sign;
        scene.count = &count;
      }
    }
  }
  for (const float x : {-2.2f, 2.2f}) {
    Node& burst = board.AddChild("Burst");
    burst.SetLocalPosition({x, 1.2f, -6.0f});
    // Made inside the loop, so the two bursts have separate materials.
    burst.AddComponent<ParticleSystem>().material = MakeMaterial({1.0f, 0.6f, 0.2f, 1.0f});
  }
}

// Needs nothing from the board; it only adds a canvas to the world and sets the score, level bar
// and pause pointers.
inline void BuildBoardInterface(World& world, BoardScene& scene) {
  Node& canvas = world.CreateNode("Canvas");
  canvas.AddComponent<Canvas>();
  Node& top = AddUi(canvas, "Top", {0, 590}, {720, 100});
  top.AddComponent<Image>().color = {0.05f, 0.05f, 0.1f, 0.55f};
  Node& score = AddUi(top, "Score", {0, 10}, {400, 60});
  scene.score = &score.AddComponent<Text>();
  scene.score->text = "1234";
  scene.score->font_size = 48;
  Node& coins = AddUi(top, "Coins", {-250, 10}, {200, 60});
  auto& coin_text = coins.AddComponent<Text>();
  coin_text.text = "Coins 56";
  coin_text.alignment = TextAlignment::kLeft;
  coin_text.font_size = 30;
  Node& bar = AddUi(top, "LevelBar", {0, -38}, {600, 14});
  scene.level_bar = &bar.AddComponent<Image>();
  scene.level_bar->color = {0.3f, 0.9f, 0.4f, 1.0f};
  scene.level_bar->SetFillAmount(0.6f);
  Node& pause = AddUi(canvas, "PauseBtn", {300, 500}, {80, 80});
  pause.AddComponent<Image>().color = {1, 1, 1, 0.85f};
  scene.pause = &pause.AddComponent<Button>();
  scene.pause->operation = "PauseGame";
  auto& bars = AddUi(pause, "Bars", {0, 0}, {60, 60}).AddComponent<Text>();
  bars.text = "II";
  bars.color = {0.1f, 0.1f, 0.2f, 1};
}

// The board and its interface in `world`, seen from behind and above the guns.
inline BoardScene BuildBoardScene(World& world) {
  BoardScene scene;
  Node& eye = world.CreateNode("Camera");
  eye.SetLocalPosition({0, 7.5f, 9});
  // Tilted 32 degrees down from a height of 7.5, the view's centre meets the floor about 12 units
  // ahead, near z = -3, between the guns and the first signs.
  eye.SetLocalRotation(glm::angleAxis(glm::radians(-32.0f), glm::vec3(1, 0, 0)));
  scene.camera = &eye.AddComponent<Camera>();
  BuildBoardWorld(world.CreateNode("Board"), scene);
  BuildBoardInterface(world, scene);
  return scene;
}

}  // namespace sky::test
