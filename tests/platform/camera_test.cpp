#include "platform/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine_fixture.h"
#include "platform/collider.h"
#include "platform/node.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace sky {
namespace {

class CameraTest : public test::EngineTest {
 protected:
  Camera& AddCamera(const std::string& name, glm::vec3 position = glm::vec3(0.0f),
                    glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    Node& node = world.CreateNode(name);
    node.SetLocalPosition(position);
    node.SetLocalRotation(rotation);
    return node.AddComponent<Camera>();
  }
  void Resize(int width, int height) {
    world.GetScreen().width = width;
    world.GetScreen().height = height;
  }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// At 10 units in front of a 60-degree camera the screen is 2 x 10 x tan 30 units high.
TEST_F(CameraTest, WorldPointsLandOnTheScreenInPixelsFromTheBottomLeft) {
  const Camera& camera = AddCamera("camera");
  const float half_height = 10.0f * std::tan(glm::radians(30.0f));
  struct Case {
    int width, height;
    glm::vec3 world;
    glm::vec3 screen;
  };
  const Case cases[] = {
      {720, 1280, {0, 0, -10}, {360, 640, 10}},
      {720, 1280, {0, half_height, -10}, {360, 1280, 10}},
      {720, 1280, {0, -half_height / 2, -10}, {360, 320, 10}},
      {720, 1280, {half_height * 720 / 1280, 0, -10}, {720, 640, 10}},
      {1280, 720, {half_height * 1280 / 720, 0, -10}, {1280, 360, 10}},
      {1280, 720, {-half_height * 1280 / 1440, half_height / 2, -10}, {320, 540, 10}},
  };
  for (const Case& c : cases) {
    Resize(c.width, c.height);
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f);
  }
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, 5}).z, 0);
}

TEST_F(CameraTest, TheCameraLooksAlongItsNodesMinusZWithYUp) {
  // A quarter turn about +Y turns -Z into -X.
  const Camera& camera =
      AddCamera("camera", {1, 2, 3}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  ExpectNear(camera.WorldToScreenPoint({-9, 2, 3}), {360, 640, 10}, 1e-2f);
  EXPECT_GT(camera.WorldToScreenPoint({-9, 3, 3}).y, 640);  // up is up
  EXPECT_GT(camera.WorldToScreenPoint({-9, 2, 2}).x, 360);  // -Z is on the right
  const Ray centre = camera.ScreenPointToRay({360, 640});
  ExpectNear(centre.direction, {-1, 0, 0}, 1e-5f);
  ExpectNear(centre.origin, {1 - camera.near_clip, 2, 3}, 1e-5f);
  ExpectNear(glm::vec3(camera.ViewMatrix() * glm::vec4(1, 2, 3, 1)), {0, 0, 0}, 1e-5f);
}

// The game's view: a camera above and behind the board, tilted down at it.
TEST_F(CameraTest, AScreenPointRaysBackOntoTheObjectProjectedThere) {
  const Camera& camera =
      AddCamera("camera", {0, 9, 8}, glm::angleAxis(glm::radians(-35.0f), glm::vec3(1, 0, 0)));
  const glm::vec3 places[] = {{-2, 0, -3.4f}, {0, 0, -2}, {2, 0, -3.4f},
                              {-2, 6, -3.4f}, {2, 8, -2}, {0, -0.8f, 1.5f}};
  for (const glm::vec3& place : places) {
    Node& node = world.CreateNode("target");
    node.SetLocalPosition(place);
    node.AddComponent<Collider>().SetSize(glm::vec3(0.6f));
  }
  const glm::ivec2 screens[] = {{720, 1280}, {1080, 1920}, {1280, 720}};
  for (const glm::ivec2& screen : screens) {
    Resize(screen.x, screen.y);
    for (int i = 0; i < world.RootCount(); ++i) {
      Node& target = world.Root(i);
      if (!target.GetComponent<Collider>()) continue;
      const glm::vec3 point = camera.WorldToScreenPoint(target.WorldPosition());
      ASSERT_GT(point.z, 0);
      ASSERT_GE(point.x, 0);
      ASSERT_LE(point.x, static_cast<float>(screen.x));
      const auto hit = world.GetPhysics().Raycast(camera.ScreenPointToRay(glm::vec2(point)));
      ASSERT_TRUE(hit) << screen.x << "x" << screen.y << " target " << i;
      EXPECT_EQ(hit->node, &target) << screen.x << "x" << screen.y << " target " << i;
      EXPECT_NEAR(glm::distance(hit->point, target.WorldPosition()), 0.3f, 0.3f);
    }
  }
}

TEST_F(CameraTest, TheMainCameraIsTheLatestEnabledOneMarkedMain) {
  EXPECT_EQ(world.MainCamera(), nullptr);
  Camera& first = AddCamera("first");
  Camera& second = AddCamera("second");
  EXPECT_EQ(world.MainCamera(), &second);
  second.SetEnabled(false);
  EXPECT_EQ(world.MainCamera(), &first);
  second.SetEnabled(true);
  EXPECT_EQ(world.MainCamera(), &second);
  second.is_main = false;
  EXPECT_EQ(world.MainCamera(), &first);
  second.is_main = true;
  first.GetNode().SetActive(false);
  first.GetNode().SetActive(true);
  EXPECT_EQ(world.MainCamera(), &first);
  first.GetNode().Destroy();
  EXPECT_EQ(world.MainCamera(), &second);
  Step();
  EXPECT_EQ(world.MainCamera(), &second);
  second.GetNode().SetActive(false);
  EXPECT_EQ(world.MainCamera(), nullptr);
}

}  // namespace
}  // namespace sky
