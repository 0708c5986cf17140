#include "platform/sdl_gl/text_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "offscreen_gl.h"
#include "platform/log.h"

namespace sky {
namespace {

// The cache needs a GL context for its textures; the offscreen test world gives one.
class TextCacheTest : public test::OffscreenGlTest {};

TEST_F(TextCacheTest, TextsAreRenderedOncePerContentAndLetGoWhenUnused) {
  TextCache cache;
  const TextTexture* first = cache.Get("12", 40, TextAlignment::kCenter);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->width, 0);
  EXPECT_GT(first->height, 30);
  EXPECT_EQ(cache.Get("12", 40, TextAlignment::kCenter), first);
  EXPECT_NE(cache.Get("12", 20, TextAlignment::kCenter), first);
  EXPECT_NE(cache.Get("13", 40, TextAlignment::kCenter), first);
  EXPECT_EQ(cache.Size(), 3);
  EXPECT_EQ(cache.Get("", 40, TextAlignment::kCenter), nullptr);
  // "12" at 40 stays in use; the other two are not asked for again.
  for (int frame = 0; frame < 400; ++frame) {
    cache.Get("12", 40, TextAlignment::kCenter);
    cache.EndFrame();
  }
  EXPECT_EQ(cache.Size(), 1);
}

// A score counting up for minutes: every text is new and drawn for a few frames, so the old
// ones have to give their atlas room back for the new ones to find any.
TEST_F(TextCacheTest, ChangingTextsReuseTheRoomOfTextsLetGo) {
  LogCapture log;
  TextCache cache;
  for (int score = 0; score < 6000; ++score) {
    const std::string text = std::to_string(score * 137);
    const TextTexture* texture = cache.Get(text, 64, TextAlignment::kCenter);
    ASSERT_NE(texture, nullptr) << text;
    EXPECT_EQ(cache.Get(text, 64, TextAlignment::kCenter), texture);
    cache.EndFrame();
  }
  EXPECT_LE(cache.Size(), 400);
  EXPECT_EQ(log.CountPrefix("text: no room left"), 0);
}

// Each text has its own rectangle in the one texture, sized as the text, none overlapping.
TEST_F(TextCacheTest, TextsShareOneTextureInRectanglesOfTheirOwn) {
  TextCache cache;
  std::vector<TextTexture> seen;
  for (const char* text : {"1", "22", "333", "Coins 56", "A much longer line of text"}) {
    for (const int size : {20, 64}) seen.push_back(*cache.Get(text, size, TextAlignment::kLeft));
  }
  for (size_t i = 0; i < seen.size(); ++i) {
    const TextTexture& a = seen[i];
    EXPECT_EQ(a.texture, seen[0].texture);
    EXPECT_NEAR((a.rect.z - a.rect.x) * TextAtlas::kSize, a.width, 1e-3);
    EXPECT_NEAR((a.rect.w - a.rect.y) * TextAtlas::kSize, a.height, 1e-3);
    for (size_t j = 0; j < i; ++j) {
      const TextTexture& b = seen[j];
      const bool apart = a.rect.z <= b.rect.x || b.rect.z <= a.rect.x || a.rect.w <= b.rect.y ||
                         b.rect.w <= a.rect.y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
}

TEST_F(TextCacheTest, WithoutAFontItLogsOnceAndDrawsNoText) {
  LogCapture log;
  TextCache cache("/no/such/font.ttf");
  EXPECT_EQ(cache.Get("12", 40, TextAlignment::kCenter), nullptr);
  EXPECT_EQ(log.CountPrefix("text: cannot open the font /no/such/font.ttf"), 1);
}

}  // namespace
}  // namespace sky
