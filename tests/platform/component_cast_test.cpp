// The remembered casts behind GetComponent answer as dynamic_cast does, for every class and
// target, the first time and every time after.

#include "platform/component_cast.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/node.h"
#include "platform/ui.h"

namespace sky {
namespace {

using ComponentCastTest = test::EngineTest;

TEST_F(ComponentCastTest, AnswersAsDynamicCastForEachClassAndTarget) {
  Node& node = world.CreateNode("n");
  Component* components[] = {&node.AddComponent<UiRect>(), &node.AddComponent<Image>(),
                             &node.AddComponent<Text>(), &node.AddComponent<Button>()};
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    for (Component* c : components) {
      EXPECT_EQ(ComponentCast<Graphic>(c), dynamic_cast<Graphic*>(c));
      EXPECT_EQ(ComponentCast<Image>(c), dynamic_cast<Image*>(c));
      EXPECT_EQ(ComponentCast<Button>(c), dynamic_cast<Button*>(c));
      EXPECT_EQ(ComponentCast<const UiRect>(static_cast<const Component*>(c)),
                dynamic_cast<const UiRect*>(c));
    }
  }
  EXPECT_EQ(ComponentCast<Graphic>(static_cast<Component*>(nullptr)), nullptr);
  EXPECT_EQ(node.GetComponent<Graphic>(), components[1]);
  EXPECT_EQ(node.GetComponent<Text>(), components[2]);
}

}  // namespace
}  // namespace sky
