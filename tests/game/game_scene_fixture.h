#pragma once
// The real game scene, headless: a world with scripted random draws (a seeded fallback
// answers every draw a test does not script), an in-memory store that a test may fill
// before LoadGame(), a scripted pointer, and no ads, HTTP or sound output.
//
//   prefs.SetInt("Level", 3);            // optional: saved progress
//   random.Push(1, 101, 40);             // optional: the next draws, in order
//   LoadGame();                          // scene 0; its components wake
//   Step();                              // frame 1: start-up, the main menu (time scale 0)
//   TapButton("StartGame");              // press and release over the Start button
//   PressLane(2); ReleaseLane(3);        // move the gun of lane 2 to lane 3
//
// Note that the scene's row 0 stands on the recycle height, so the first frame recycles it
// (Reset of its three signs, then the fill draws), behind the main menu.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string_view>

#include "game/game_manager.h"
#include "menus/menu_manager.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/interface_system.h"
#include "platform/log.h"
#include "platform/no_server_http_client.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/scripted_pointer.h"
#include "platform/ui_rect.h"
#include "platform/world.h"
#include "playfield/board_layout.h"
#include "playfield/floor.h"
#include "scene/scenes.h"

namespace sky::test {

class GameSceneTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;
  static constexpr uint64_t kFallbackSeed = 1;

  GameSceneTest() { RegisterScenes(world); }

  // Builds scene 0 now, outside a frame; nothing has ticked yet.
  void LoadGame() { world.LoadSceneNow(0); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kDt);
  }

  GameManager& gm() const {
    GameManager* manager = GameManager::Instance();
    if (!manager) throw SceneError("no game manager: call LoadGame() first");
    return *manager;
  }
  Floor& floor() const { return Require(gm().floor, "floor"); }
  MenuManager& menu() const { return Require(gm().mManager, "mManager"); }
  Camera& camera() const { return Require(world.MainCamera(), "main camera"); }

  // Sign row `row` (a child of SignsParent), and its sign of lane 1 to 3.
  Node& Row(int row) const { return Require(gm().SignsParent, "SignsParent").Child(row); }
  Node& SignNode(int row, int lane) const { return Row(row).Child(lane - 1); }
  Node& Slot(int row, RowSlot slot) const { return Row(row).Child(Index(slot)); }
  // The floor button of lane 1 to 3.
  Node& FloorButton(int lane) const { return floor().GetNode().Child(1).Child(lane - 1); }

  // Where the main camera shows a world point, in screen pixels (origin bottom left).
  glm::vec2 ScreenOf(const glm::vec3& world_position) const {
    return glm::vec2(camera().WorldToScreenPoint(world_position));
  }

  // Presses and, on the next frame, releases over the on-screen control that calls
  // `operation`; runs those two frames. Fails the test when no such control is on screen.
  void TapButton(std::string_view operation) {
    Button* button = FindButton(world, operation);
    ASSERT_NE(button, nullptr) << "no button on screen calls " << operation;
    TapAt(button->GetNode().RequireComponent<UiRect>().ScreenPosition());
  }

  // Presses at a screen point and releases there on the next frame; runs those two frames.
  void TapAt(glm::vec2 at) {
    pointer.Press(at);
    Step();
    pointer.Release(at);
    Step();
  }

  // Puts the finger down on, or lifts it over, the floor button of a lane as the camera
  // shows it; each runs the one frame that latches it.
  void PressLane(int lane) {
    pointer.Press(ScreenOf(FloorButton(lane).WorldPosition()));
    Step();
  }
  void ReleaseLane(int lane) {
    pointer.Release(ScreenOf(FloorButton(lane).WorldPosition()));
    Step();
  }

  LogCapture logs;
  SeededRandom fallback{kFallbackSeed};
  ScriptedRandom random{&fallback};
  MemoryPreferenceStore prefs;
  ScriptedPointer pointer;
  // The record service finds no server: its post at every load fails quietly.
  NoServerHttpClient http;
  World world{Services{.random = &random, .prefs = &prefs, .pointer = &pointer, .http = &http}};
};

}  // namespace sky::test
