#include "platform/sdl_gl/font_rasterizer.h"

#include <gtest/gtest.h>

#include "platform/sdl_gl/text_cache.h"

namespace sky {
namespace {

// The first and last columns with ink in the rows [top, bottom).
std::pair<int, int> InkColumns(const TextBitmap& bitmap, int top, int bottom) {
  int first = bitmap.width;
  int last = -1;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      if (bitmap.coverage[static_cast<size_t>(y * bitmap.width + x)] > 128) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return {first, last};
}

TEST(FontRasterizer, AlignsEachLineWithinTheWidestOne) {
  const FontRasterizer font(kDefaultFontPath);
  ASSERT_TRUE(font.Loaded());
  const int one_line = font.Render("WWWW", 40, TextAlignment::kLeft).height;
  struct Case {
    TextAlignment alignment;
    double centre;  // of the short line's ink, as a share of the width
  };
  for (const Case& c : {Case{TextAlignment::kLeft, 0.1}, Case{TextAlignment::kCenter, 0.5},
                        Case{TextAlignment::kRight, 0.9}}) {
    const TextBitmap bitmap = font.Render("WWWW\nI", 40, c.alignment);
    ASSERT_GT(bitmap.height, one_line);
    const auto [first, last] = InkColumns(bitmap, one_line, bitmap.height);
    ASSERT_LE(first, last);
    EXPECT_NEAR((first + last) / 2.0 / bitmap.width, c.centre, 0.1);
  }
}

TEST(FontRasterizer, GivesNothingForNothingVisibleAndSurvivesBrokenText) {
  const FontRasterizer font(kDefaultFontPath);
  EXPECT_EQ(font.Render("   ", 40, TextAlignment::kCenter).width, 0);
  EXPECT_EQ(font.Render("12", 0, TextAlignment::kCenter).width, 0);
  // Persian digits (the record's rank can be shown in them) and a cut-off UTF-8 sequence.
  EXPECT_GT(font.Render("\xdb\xb1\xdb\xb2", 40, TextAlignment::kCenter).width, 0);
  EXPECT_GT(font.Render("1\xdb", 40, TextAlignment::kCenter).width, 0);
  EXPECT_FALSE(FontRasterizer("/no/such/font.ttf").Loaded());
}

}  // namespace
}  // namespace sky
