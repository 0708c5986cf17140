/*
 * Checks how a gun comes to rest after a move, on a small gun built by hand: a node with an
 * animator and a barrel child with another. MidMove leaves it in the middle of a move, then a test
 * calls the gun's method, mostly by name, and reads back position, animator states, flag and log.
 */
#include "playfield/gun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animator.h"
#include "platform/engine_fixture.h"
#include "platform/log.h"
#include "platform/node.h"

namespace sky {
namespace {

class GunTest : public test::EngineTest {
 protected:
  void SetUp() override {
    auto controller = std::make_shared<AnimatorController>();
    Node& node = world.CreateNode("Gun1");
    gun = &node.AddComponent<Gun>();
    body = &node.AddComponent<Animator>();
    body->controller = controller;
    barrel = &node.AddChild("Barrel").AddComponent<Animator>();
    barrel->controller = controller;
    Step();
  }

  // A move from lane 1 to lane 3 cut off half way.
  void MidMove(int32_t location) {
    // The location alone picks the resting place, whatever move the state names: location 2 with
    // state 13 still ends at lane 2's position.
    gun->location = location;
    gun->inAnimation = true;
    body->SetInteger("state", 13);
    barrel->SetInteger("state", 2);
    // This matches no lane's rest position, so a gun that was not moved can be told from one that
    // was.
    gun->GetNode().SetLocalPosition({0.3f, 0.25f, 2.5f});
  }

  // These point into nodes of the world; barrel must not be read once its node is destroyed.
  Gun* gun = nullptr;
  Animator* body = nullptr;
  Animator* barrel = nullptr;
  LogCapture log;
};

TEST_F(GunTest, EndAnimationsPutsTheGunAtItsLanesRestPosition) {
  struct Case {
    int32_t location;
    glm::vec3 rest;
    std::string line;
  };
  const Case cases[] = {
      {1, {-1.95f, 0.2f, 2.07f}, "gunname=Gun1  tra=(-1.95 , 0.2 , 2.07)"},
      {2, {0.0f, 0.2f, 3.58f}, "gunname=Gun1  tra=(0 , 0.2 , 3.58)"},
      {3, {1.95f, 0.2f, 2.07f}, "gunname=Gun1  tra=(1.95 , 0.2 , 2.07)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    MidMove(c.location);
    log.Clear();
    ASSERT_TRUE(gun->Call("EndAnimations"));
    EXPECT_EQ(gun->GetNode().LocalPosition(), c.rest);
    EXPECT_EQ(body->GetInteger("state"), 0);
    EXPECT_EQ(barrel->GetInteger("state"), 0);
    EXPECT_TRUE(body->apply_root_motion);
    EXPECT_FALSE(gun->inAnimation);
    // The logged position is the one after the gun was placed.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
  }
}

TEST_F(GunTest, EndAnimationsOfAKnockedOutGunLeavesItWhereItIs) {
  // Values outside lanes 1 to 3 have no rest position. The states and the flag are still reset,
  // and the line logs the unchanged position.
  for (const int32_t location : {0, 4, -1}) {
    SCOPED_TRACE(location);
    MidMove(location);
    log.Clear();
    gun->EndAnimations();
    EXPECT_EQ(gun->GetNode().LocalPosition(), glm::vec3(0.3f, 0.25f, 2.5f));
    EXPECT_EQ(body->GetInteger("state"), 0);
    EXPECT_EQ(barrel->GetInteger("state"), 0);
    EXPECT_FALSE(gun->inAnimation);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"gunname=Gun1  tra=(0.3 , 0.25 , 2.5)"});
  }
}

TEST_F(GunTest, EndAnimationsWithoutTheBarrelStopsAfterTheGunsOwnState) {
  MidMove(3);
  gun->GetNode().Child(0).Destroy();
  Step();
  log.Clear();
  // True here does not mean that the method ran to its end: the gun's own state was reset, but the
  // flag and the log line come after the barrel and are not reached.
  EXPECT_TRUE(gun->Call("EndAnimations"));
  EXPECT_EQ(body->GetInteger("state"), 0);
  EXPECT_TRUE(gun->inAnimation);  // the failure stops the call there
  EXPECT_EQ(log.CountPrefix("gunname="), 0);
}

TEST_F(GunTest, ApplyRootTrueTurnsRootMotionOn) {
  // Turned off first, so that the call has something to change.
  body->apply_root_motion = false;
  ASSERT_TRUE(gun->Call("applyroottrue"));
  EXPECT_TRUE(body->apply_root_motion);
}

}  // namespace
}  // namespace sky
