#include "platform/sdl_gl/text_atlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "offscreen_gl.h"

namespace sky {
namespace {

class TextAtlasTest : public test::OffscreenGlTest {};

// Room given back joins the free room beside it, in whatever order it comes back, so that a
// text as wide as the whole atlas fits again once the narrow ones are gone.
TEST_F(TextAtlasTest, ReleasedRoomJoinsItsNeighbours) {
  constexpr int kTextWidth = 100;
  constexpr int kPerShelf = TextAtlas::kSize / (kTextWidth + 2);
  for (const std::vector<int>& order : {std::vector<int>{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}}) {
    TextAtlas atlas;
    std::vector<TextAtlas::Cell> cells;
    for (int i = 0; i < kPerShelf; ++i) cells.push_back(*atlas.Reserve(kTextWidth, 30));
    // One shelf holds them all.
    for (const TextAtlas::Cell& cell : cells) EXPECT_EQ(cell.y, cells[0].y);
    for (size_t i = 4; i < cells.size(); ++i) atlas.Release(cells[i]);
    for (const int i : order) atlas.Release(cells[static_cast<size_t>(i)]);
    const std::optional<TextAtlas::Cell> wide = atlas.Reserve(TextAtlas::kSize - 2, 30);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->y, cells[0].y);
  }
}

TEST_F(TextAtlasTest, RefusesWhatCannotFitAndSaysWhenFull) {
  TextAtlas atlas;
  EXPECT_FALSE(atlas.Reserve(TextAtlas::kSize, 10).has_value());  // no room for the border
  int reserved = 0;
  while (atlas.Reserve(TextAtlas::kSize - 2, 200)) ++reserved;
  EXPECT_EQ(reserved, TextAtlas::kSize / 208);
  // Lower shelves still fit in what is left below the last tall one.
  EXPECT_TRUE(atlas.Reserve(20, 20).has_value());
}

}  // namespace
}  // namespace sky
