#pragma once
// A small hand-built board for the floor and the hazards: a camera looking down −Z at a
// wall of colliders (three floor buttons; a row of signs with a bomb and a wormhole), two
// guns with their animators, the holder gauges, the tutorial pages, a rocket and a game
// manager whose own frame ticks are off, so that only the parts under test run.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "game/game_manager.h"
#include "menus/menu_manager.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/graphic.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/scripted_pointer.h"
#include "platform/visuals.h"
#include "platform/world.h"
#include "playfield/board_layout.h"
#include "playfield/floor.h"
#include "playfield/floor_btn.h"
#include "playfield/gun.h"
#include "scene/board_builder.h"
#include "scene/scene_content.h"
#include "targets/rocket_code.h"

namespace sky::test {

class HazardsRig : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;
  static constexpr float kWallZ = -10.0f;

  HazardsRig() {
    world.CreateNode("Camera").AddComponent<Camera>();
    BuildManager();
    BuildFloor();
    BuildPickups();
    BuildRocket();
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kDt);
  }
  // Steps until `seconds` of scaled time have passed at time scale 1.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

  glm::vec2 ScreenOf(const Node& node) const {
    return glm::vec2(world.MainCamera()->WorldToScreenPoint(node.WorldPosition()));
  }
  glm::vec2 LaneButton(int lane) const { return ScreenOf(Button(lane).GetNode()); }
  // A point of the screen where no collider lies.
  glm::vec2 Nothing() const { return glm::vec2(360.0f, 1200.0f); }

  // One frame with the finger going down, one with it going up, at those points.
  void Press(glm::vec2 at) {
    pointer.Press(at);
    Step();
  }
  void Release(glm::vec2 at) {
    pointer.Release(at);
    Step();
  }
  void Drag(int from_lane, int to_lane) {
    Press(LaneButton(from_lane));
    Release(LaneButton(to_lane));
  }

  FloorBtn& Button(int lane) const {
    return floor->GetNode().Child(1).Child(lane - 1).RequireComponent<FloorBtn>();
  }
  const MaterialRef& MaterialOf(int lane) const {
    return Button(lane).GetNode().RequireComponent<MeshRenderer>().material;
  }
  Gun& GunAt(int k) const { return *gm->guns[static_cast<size_t>(k)]; }
  int State(int k) const {
    return GunAt(k).GetNode().RequireComponent<Animator>().GetInteger("state");
  }
  int ChildState(int k) const {
    return GunAt(k).GetNode().Child(0).RequireComponent<Animator>().GetInteger("state");
  }
  Image& Gauge(int k) const { return gm->gunHolder->Child(k).Child(0).RequireComponent<Image>(); }
  // Puts gun k in play on a lane, or out of play with lane 0.
  void PlaceGun(int k, int32_t lane) {
    GunAt(k).location = lane;
    GunAt(k).GetNode().SetActive(lane != 0);
  }

  SeededRandom fallback{7};
  ScriptedRandom random{&fallback};
  MemoryPreferenceStore prefs;
  ScriptedPointer pointer;
  World world{Services{&random, &prefs, &pointer}};
  LogCapture log;

  GameManager* gm = nullptr;
  MenuManager* menu = nullptr;
  Floor* floor = nullptr;
  Node* bomb = nullptr;
  Node* wormHole = nullptr;
  Node* sign = nullptr;
  RocketCode* rocket = nullptr;
  MaterialRef normal = std::make_shared<Material>(Material{"normal"});
  MaterialRef selected = std::make_shared<Material>(Material{"selected"});

 private:
  // A box on the wall in front of the camera that the pointer's ray can hit.
  Node& WallBox(Node& parent, const std::string& name, const std::string& tag, glm::vec2 at) {
    Node& node = parent.AddChild(name);
    node.SetTag(tag);
    node.SetLocalPosition({at.x, at.y, kWallZ});
    Collider& collider = node.AddComponent<Collider>();
    collider.SetSize({1.2f, 1.2f, 0.2f});
    collider.SetTrigger(true);
    return node;
  }

  void BuildManager() {
    Node& node = world.CreateNode("GameManager");
    gm = &node.AddComponent<GameManager>();
    gm->SetEnabled(false);  // it is the instance; its start-up and passes stay out of the way
    gm->soundV = 0;
    Node& holder = world.CreateNode("GunHolder");
    gm->gunHolder = &holder;
    for (int k = 0; k < 2; ++k) holder.AddChild("Holder").AddChild("Gauge").AddComponent<Image>();
    Node& panel = world.CreateNode("Tutorial");
    gm->tutorialPanel = &panel;
    for (int page = 0; page < 4; ++page) {
      Node& p = panel.AddChild("Page" + std::to_string(page));
      p.AddChild("Pointer");
      p.SetActive(false);
    }
    // The menu's panels, all hidden, for the states that freeze play behind one.
    Node& menu_node = world.CreateNode("MenuManager");
    menu = &menu_node.AddComponent<MenuManager>();
    menu->SetEnabled(false);  // its start-up freeze stays out of the way
    gm->mManager = menu;
    for (Node** panel_field :
         {&menu->pausePanel, &menu->menuPanel, &menu->gameOverPanel, &menu->lvlUp}) {
      *panel_field = &menu_node.AddChild("Panel");
      (*panel_field)->SetActive(false);
    }
  }

  void BuildFloor() {
    Node& node = world.CreateNode("Floor");
    node.AddChild("Model");
    Node& buttons = node.AddChild("Buttons");
    for (int lane = 1; lane <= 3; ++lane) {
      Node& b = WallBox(buttons, "Btn" + std::to_string(lane), "Floor",
                        {2.0f * static_cast<float>(lane - 2), -4.0f});
      b.AddComponent<FloorBtn>().number = lane;
      b.AddComponent<MeshRenderer>().material = normal;
    }
    Node& guns = world.CreateNode("Guns");
    auto controller = std::make_shared<AnimatorController>();
    for (int k = 0; k < 2; ++k) {
      Node& g = guns.AddChild("Gun" + std::to_string(k));
      gm->guns[static_cast<size_t>(k)] = &g.AddComponent<Gun>();
      g.AddComponent<Animator>().controller = controller;
      g.AddChild("Body").AddComponent<Animator>().controller = controller;
    }
    PlaceGun(0, 2);
    PlaceGun(1, 0);
    floor = &node.AddComponent<Floor>();
    floor->gunsP = &guns;
    floor->FBtnNormalMat = normal;
    floor->FBtnSelectedMat = selected;
  }

  // Two sign rows; the second holds three signs above a wormhole and a bomb, with the
  // scene's own parts. The signs' count labels are hidden, as while they break, so that a
  // bomb strikes none of them.
  void BuildPickups() {
    static const scene::SceneContent content;
    Node& rows = world.CreateNode("Signs");
    rows.AddChild("Row0");
    Node& row = rows.AddChild("Row1");
    for (int slot = 0; slot < kLaneCount; ++slot) {
      Node& s = WallBox(row, "Sign" + std::to_string(slot), "",
                        {2.0f * static_cast<float>(slot - 1), 4.0f});
      scene::AddSignParts(s, content);
      s.Child(Index(SignPart::kCountLabel)).SetActive(false);
    }
    sign = &row.Child(Index(RowSlot::kLane3Sign));
    wormHole = &WallBox(row, "WormHole", "WormHole", {-2.0f, 2.0f});
    bomb = &WallBox(row, "Bomb", "Bomb", {0.0f, 2.0f});
    scene::AddBombParts(*bomb, content.look);
  }

  void BuildRocket() {
    Node& node = world.CreateNode("Rocket");
    rocket = &node.AddComponent<RocketCode>();
    for (const char* part : {"Body", "Flame", "Destruction"}) node.AddChild(part);
    node.Child(2).SetActive(false);
    node.SetActive(false);
    gm->mRocket = rocket;
  }
};

}  // namespace sky::test
