#include "platform/collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine_fixture.h"
#include "platform/node.h"

namespace sky {
namespace {

struct BoundsCase {
  const char* name;
  glm::vec3 parent_position;
  glm::quat parent_rotation;
  glm::vec3 parent_scale;
  glm::vec3 child_position;
  glm::vec3 center;
  glm::vec3 size;
  Bounds expected;
};

class ColliderBoundsTest : public test::EngineTest,
                           public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ColliderBoundsTest, WorldBoundsFollowTheWholeTransform) {
  const BoundsCase& c = GetParam();
  Node& parent = world.CreateNode("parent");
  parent.SetLocalPosition(c.parent_position);
  parent.SetLocalRotation(c.parent_rotation);
  parent.SetLocalScale(c.parent_scale);
  Node& child = parent.AddChild("child");
  child.SetLocalPosition(c.child_position);
  Collider& collider = child.AddComponent<Collider>();
  collider.SetCenter(c.center);
  collider.SetSize(c.size);
  const Bounds bounds = collider.WorldBounds();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(bounds.min[axis], c.expected.min[axis], 1e-5f) << "axis " << axis;
    EXPECT_NEAR(bounds.max[axis], c.expected.max[axis], 1e-5f) << "axis " << axis;
  }
}

const glm::quat kStill(1, 0, 0, 0);
const glm::quat kQuarterTurnZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
const glm::quat kEighthTurnZ = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
const float kHalfDiagonal = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(Transforms, ColliderBoundsTest,
                         ::testing::Values(BoundsCase{"Translated",
                                                      {1, 2, 3},
                                                      kStill,
                                                      {1, 1, 1},
                                                      {0, 1, 0},
                                                      {0, 0, 0},
                                                      {2, 1, 1},
                                                      {{0, 2.5f, 2.5f}, {2, 3.5f, 3.5f}}},
                                           BoundsCase{"OffCentre",
                                                      {0, 0, 0},
                                                      kStill,
                                                      {1, 1, 1},
                                                      {0, 0, 0},
                                                      {1, 0, 0},
                                                      {1, 1, 1},
                                                      {{0.5f, -0.5f, -0.5f}, {1.5f, 0.5f, 0.5f}}},
                                           BoundsCase{"Scaled",
                                                      {0, 0, 0},
                                                      kStill,
                                                      {2, 3, 1},
                                                      {1, 1, 0},
                                                      {0, 0, 0},
                                                      {1, 1, 1},
                                                      {{1, 1.5f, -0.5f}, {3, 4.5f, 0.5f}}},
                                           BoundsCase{"QuarterTurn",
                                                      {0, 0, 0},
                                                      kQuarterTurnZ,
                                                      {1, 1, 1},
                                                      {1, 0, 0},
                                                      {0, 0, 0},
                                                      {4, 1, 1},
                                                      {{-0.5f, -1, -0.5f}, {0.5f, 3, 0.5f}}},
                                           BoundsCase{"EighthTurn",
                                                      {0, 0, 0},
                                                      kEighthTurnZ,
                                                      {1, 1, 1},
                                                      {0, 0, 0},
                                                      {0, 0, 0},
                                                      {1, 1, 1},
                                                      {{-kHalfDiagonal, -kHalfDiagonal, -0.5f},
                                                       {kHalfDiagonal, kHalfDiagonal, 0.5f}}},
                                           BoundsCase{"MirroredScale",
                                                      {0, 0, 0},
                                                      kStill,
                                                      {-2, 1, 1},
                                                      {1, 0, 0},
                                                      {0, 0, 0},
                                                      {1, 1, 1},
                                                      {{-3, -0.5f, -0.5f}, {-1, 0.5f, 0.5f}}}),
                         [](const auto& test) { return std::string(test.param.name); });

using ColliderTest = test::EngineTest;

TEST_F(ColliderTest, WorldBoundsFollowEveryChangeAfterTheyWereRead) {
  Node& parent = world.CreateNode("parent");
  Node& child = parent.AddChild("child");
  Collider& collider = child.AddComponent<Collider>();
  EXPECT_EQ(collider.WorldBounds().max, glm::vec3(0.5f));
  collider.SetSize(glm::vec3(2.0f));
  EXPECT_EQ(collider.WorldBounds().max, glm::vec3(1.0f));
  collider.SetCenter(glm::vec3(1.0f));
  EXPECT_EQ(collider.WorldBounds().max, glm::vec3(2.0f));
  parent.SetLocalPosition({10, 0, 0});
  EXPECT_EQ(collider.WorldBounds().max, glm::vec3(12, 2, 2));
  child.SetLocalScale(glm::vec3(0.5f));
  EXPECT_EQ(collider.WorldBounds().max, glm::vec3(11, 1, 1));
  parent.SetLocalPosition({0, 0, 0});
  parent.SetLocalPosition({20, 0, 0});
  EXPECT_EQ(collider.WorldBounds().max, glm::vec3(21, 1, 1));
}

// The box as the physics needs it to the bit: the centre as glm's m * vec4(center, 1) sums it,
// each axis's reach gathered from the three box axes in order.
Bounds ReferenceBounds(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size) {
  const glm::vec3 middle(m * glm::vec4(center, 1.0f));
  const glm::vec3 half = size * 0.5f;
  glm::vec3 reach;
  for (int i = 0; i < 3; ++i) {
    reach[i] = std::abs(m[0][i]) * half.x + std::abs(m[1][i]) * half.y + std::abs(m[2][i]) * half.z;
  }
  return {middle - reach, middle + reach};
}

// A collider whose node only moved adds the new origin to what it kept of its basis and
// centre: its box must still come out to the bit as from a node that works out its whole
// transform, whether the parent stood still, moved too, or there is no parent. Many places,
// so that a sum taken in another order rounds differently at some of them.
TEST_F(ColliderTest, AMovedCollidersBoundsAreThoseOfItsWholeTransform) {
  const glm::vec3 center(0.3f, -1.2f, 0.7f);
  const glm::vec3 size(0.4f, 1.1f, 2.3f);
  Node& parent = world.CreateNode("parent");
  parent.SetLocalPosition({0.3f, 5.1f, -2.7f});
  parent.SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))));
  parent.SetLocalScale({1.3f, 0.7f, 2.1f});
  for (Node* moving : {&parent.AddChild("child"), &world.CreateNode("root")}) {
    moving->SetLocalRotation(glm::angleAxis(1.1f, glm::vec3(0, 1, 0)));
    Collider& collider = moving->AddComponent<Collider>();
    collider.SetCenter(center);
    collider.SetSize(size);
    collider.WorldBounds();
    for (int i = 0; i < 40; ++i) {
      const float f = static_cast<float>(i);
      const glm::vec3 at(1.7f + 0.37f * f, -0.3f * f, 0.9f - 0.61f * f);
      moving->SetLocalPosition(at);
      if (i % 4 == 3) parent.SetLocalPosition(parent.LocalPosition() + glm::vec3(0.25f));
      const Bounds bounds = collider.WorldBounds();  // before the fresh node updates the parent
      Node& fresh = moving->Parent() ? parent.AddChild("fresh") : world.CreateNode("fresh");
      fresh.SetLocalRotation(moving->LocalRotation());
      fresh.SetLocalPosition(at);
      const Bounds expected = ReferenceBounds(fresh.LocalToWorld(), center, size);
      EXPECT_EQ(bounds.min, expected.min) << moving->Name() << " at " << i;
      EXPECT_EQ(bounds.max, expected.max) << moving->Name() << " at " << i;
    }
  }
}

}  // namespace
}  // namespace sky
