#include "scene/node_parts.h"

#include <gtest/gtest.h>

#include "platform/engine_fixture.h"

namespace sky {
namespace {

using NodePartsTest = test::EngineTest;

// A builder that adds a part out of its order must fail at the build, not leave the game
// to find another node under the part's name.
TEST_F(NodePartsTest, APartThatLandsAwayFromItsIndexIsRefused) {
  Node& sign = world.CreateNode("Sign");
  Node& body = sign.AddChild("Body");
  EXPECT_EQ(&scene::AsPart(SignPart::kBody, body), &body);
  try {
    scene::AsPart(SignPart::kBeam, sign.AddChild("Beam"));
    FAIL() << "the beam at child 1 was taken";
  } catch (const SceneError& error) {
    EXPECT_STREQ(error.what(), "'Beam' stands at child 1, its part's index is 4");
  }
}

}  // namespace
}  // namespace sky
