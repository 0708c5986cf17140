// The physics, the camera and the pointer working together in a headless scene.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/scripted_pointer.h"
#include "platform/world.h"

namespace sky {
namespace {

// Falls under gravity, straight through whatever is below.
class Faller : public Component {
 public:
  void Update() override {
    // Speed changes before position, so a step already uses the new speed. At a sixtieth of a
    // second a frame, the box from y = 5 is near 0.18, 0.02 and -0.15 after frames 59, 60 and 61,
    // and near -14.8 after 120.
    velocity_ -= 9.8f * GetTime().delta_time;
    glm::vec3 p = GetNode().LocalPosition();
    p.y += velocity_ * GetTime().delta_time;
    GetNode().SetLocalPosition(p);
  }

 private:
  float velocity_ = 0.0f;
};

class Pad : public Component {
 public:
  int entries = 0;
  void OnTriggerEnter(Collider&) override { ++entries; }
};

// Casts the pointer's ray from the main camera on a press, as the floor does.
class Picker : public Component {
 public:
  Node* picked = nullptr;
  void Update() override {
    if (!GetWorld().GetPointer().pressed) return;
    const Camera& camera = Require(GetWorld().MainCamera(), "main camera");
    const auto hit =
        GetWorld().GetPhysics().Raycast(camera.ScreenPointToRay(GetWorld().GetPointer().position));
    // A miss stores null, while a frame without a press leaves the last result alone.
    picked = hit ? hit->node : nullptr;
  }
};

void BuildScene(World& world) {
  Node& camera = world.CreateNode("Main Camera");
  camera.SetLocalPosition({0, 6, 10});
  // Tilted 25 degrees down from height 6, the centre ray crosses z = 0 at about y = 1.3, so the
  // pad at the origin appears a little below the middle of the screen.
  camera.SetLocalRotation(glm::angleAxis(glm::radians(-25.0f), glm::vec3(1, 0, 0)));
  camera.AddComponent<Camera>();
  world.CreateNode("picker").AddComponent<Picker>();
  Node& pad = world.CreateNode("pad");
  Collider& trigger = pad.AddComponent<Collider>();
  trigger.SetSize({2.0f, 0.1f, 2.0f});
  trigger.SetTrigger(true);
  pad.AddComponent<Pad>();
  Node& box = world.CreateNode("box");
  box.SetLocalPosition({0.5f, 5, 0});
  box.AddComponent<Collider>().SetSize(glm::vec3(0.1f));
  box.AddComponent<Faller>();
}

TEST(WorldServicesTest, AFallingBoxIsHeardOnceAndAPressOverThePadPicksIt) {
  SeededRandom random(1);
  MemoryPreferenceStore prefs;
  ScriptedPointer pointer;
  // The services are passed by address, so they are declared before the world and destroyed after
  // it.
  World world(Services{&random, &prefs, &pointer});
  world.RegisterScene(0, BuildScene);
  world.LoadSceneNow(0);
  for (int frame = 0; frame < 120; ++frame) world.Tick(1.0 / 60);
  Node& pad = *world.Find("pad");
  ASSERT_LT(world.Find("box")->WorldPosition().y, -5.0f);  // it fell right through
  EXPECT_EQ(pad.RequireComponent<Pad>().entries, 1);

  const Camera& camera = *world.MainCamera();
  const glm::vec3 on_screen = camera.WorldToScreenPoint(pad.WorldPosition());
  // The picker sees the press only when the next Tick runs its Update.
  pointer.Press(glm::vec2(on_screen));
  world.Tick(1.0 / 60);
  auto& picker = world.Find("picker")->RequireComponent<Picker>();
  EXPECT_EQ(picker.picked, &pad);
  pointer.Release(glm::vec2(on_screen));
  // No Tick separates the release from this press, so one frame takes in both and must still
  // report a press.
  pointer.Press({5, 5});  // a corner of the screen, over nothing
  world.Tick(1.0 / 60);
  EXPECT_EQ(picker.picked, nullptr);
}

}  // namespace
}  // namespace sky
