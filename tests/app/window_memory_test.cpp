/*
 * Checks that a window's position and size survive a round trip through the preference store, and
 * that a size with a side out of range is not loaded.
 */
#include "app/window_memory.h"

#include <gtest/gtest.h>

#include "platform/preference_store.h"

namespace sky {
namespace {

TEST(WindowMemory, APlaceComesBackAsItWasLeft) {
  MemoryPreferenceStore prefs;
  EXPECT_FALSE(LoadWindowPlace(prefs));
  StoreWindowPlace(prefs, {{-40, 25}, {600, 1000}});
  const std::optional<WindowPlace> place = LoadWindowPlace(prefs);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->position, glm::ivec2(-40, 25));  // a monitor left of the first one
  EXPECT_EQ(place->size, glm::ivec2(600, 1000));
}

TEST(WindowMemory, AStoredSizeThatIsNoSizeIsForgotten) {
  // Each size has one bad side: zero, negative, or one past 16384.
  for (const glm::ivec2 size : {glm::ivec2(0, 800), glm::ivec2(800, -1), glm::ivec2(16385, 800)}) {
    MemoryPreferenceStore prefs;
    StoreWindowPlace(prefs, {{0, 0}, size});
    EXPECT_FALSE(LoadWindowPlace(prefs)) << size.x << "x" << size.y;
  }
}

}  // namespace
}  // namespace sky
