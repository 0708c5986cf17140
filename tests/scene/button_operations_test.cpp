// Scripts name the scene's controls by the operations they call; the list they are checked
// against is the scene's own.

#include "scene/button_operations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/button.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/world.h"
#include "scene/all_nodes.h"
#include "scene/scenes.h"

namespace sky {
namespace {

TEST(ButtonOperations, AreExactlyTheOperationsTheScenesControlsCall) {
  SeededRandom random{1};
  MemoryPreferenceStore prefs;
  World world{Services{&random, &prefs}};
  RegisterScenes(world, SceneOptions{.debug_controls = true});
  world.LoadSceneNow(0);
  std::set<std::string> called;
  for (const Node* node : test::AllNodes(world)) {
    if (const Button* button = node->GetComponent<Button>()) called.insert(button->operation);
  }
  const std::set<std::string> listed(scene::kButtonOperations.begin(),
                                     scene::kButtonOperations.end());
  EXPECT_EQ(called, listed);
}

}  // namespace
}  // namespace sky
