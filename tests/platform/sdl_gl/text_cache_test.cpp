#include "platform/sdl_gl/text_cache.h"

#include <gtest/gtest.h>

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

TEST_F(TextCacheTest, WithoutAFontItLogsOnceAndDrawsNoText) {
  LogCapture log;
  TextCache cache("/no/such/font.ttf");
  EXPECT_EQ(cache.Get("12", 40, TextAlignment::kCenter), nullptr);
  EXPECT_EQ(log.CountPrefix("text: cannot open the font /no/such/font.ttf"), 1);
}

}  // namespace
}  // namespace sky
