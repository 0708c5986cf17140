#pragma once
// The real scene with a run started and the board made quiet on request, for tests of the
// signs, the rows and the bullet lanes: nothing moves or meets unless the test says so.

#include <cstdint>
#include <glm/glm.hpp>

#include "game/game_scene_fixture.h"
#include "platform/collider.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/visuals.h"
#include "playfield/gun.h"
#include "targets/floating_sign.h"

namespace sky::test {

class BoardTest : public GameSceneTest {
 protected:
  // Loads the scene, leaves the main menu and runs one frame of play.
  void StartRun() {
    LoadGame();
    Step();
    TapButton("StartGame");
  }

  // Rows stand still high on the board, every sign, pickup and bullet is hidden, no sign
  // is the nearest of its lane and the laser is off.
  void QuietBoard() {
    gm().speed = 0;
    for (int r = 0; r < kRowCount; ++r) {
      PlaceRow(r, 10.5f);
      for (int slot = 0; slot < Row(r).ChildCount(); ++slot) Row(r).Child(slot).SetActive(false);
    }
    Node& lanes = *gm().bulletsParent;
    for (int lane = 0; lane < lanes.ChildCount(); ++lane) {
      for (int b = 0; b < lanes.Child(lane).ChildCount(); ++b)
        lanes.Child(lane).Child(b).SetActive(false);
    }
    gm().minFS = {};
    gm().LaserBeam->SetActive(false);
  }

  void PlaceRow(int row, float y) {
    const glm::vec3 p = Row(row).LocalPosition();
    Row(row).SetLocalPosition({p.x, y, p.z});
  }

  FloatingSign& Sign(int row, int lane) const {
    return SignNode(row, lane).RequireComponent<FloatingSign>();
  }

  // The draws of one sign's Reset: its kind, then its count.
  void PushDress(int32_t type, int32_t times) {
    random.Push(1, gm().signKindsNumber + 1, type);
    random.Push(gm().signMin, gm().signMax, times);
  }

  // Dresses the sign by its own Reset with the given kind and count and shows it.
  FloatingSign& Dress(int row, int lane, int32_t times, int32_t type = 1) {
    FloatingSign& sign = Sign(row, lane);
    gm().signMin = times;
    gm().signMax = times + 1;
    PushDress(type, times);
    sign.Reset();
    return sign;
  }

  // Every scripted draw was asked for, each with the range the script expected.
  void ExpectScriptDone() const {
    EXPECT_EQ(random.Error(), "");
    EXPECT_EQ(random.Pending(), 0u);
  }

  Node& BulletNode(int lane, int index) const {
    return gm().bulletsParent->Child(lane - 1).Child(index);
  }
  Collider& ColliderOf(const Node& node) const { return node.RequireComponent<Collider>(); }
  const std::string& Label(const FloatingSign& sign) const {
    return sign.Part(SignPart::kCountLabel).RequireComponent<TextMesh>().text;
  }
  Gun& GunAt(int index) const { return *gm().guns[static_cast<size_t>(index)]; }

  // Runs frames until `seconds` of scaled time have passed at the fixture's step.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f) + 1); }
};

}  // namespace sky::test
