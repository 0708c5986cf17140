/*
 * Checks the window settings at two levels: the parser for a single size text, then the whole
 * command line, with the defaults that hold when no flag is given. Size failures come back as an
 * empty optional.
 */
#include "app/window_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "app/options.h"

namespace sky {
namespace {

TEST(WindowOptions, SizesAreWidthByHeightInWholeNumbers) {
  struct Case {
    std::string_view text;
    std::optional<glm::ivec2> size;
  };
  // Both ends of the range are tried: 1 and 16384 pass, while 0 and 16385 give no size.
  for (const Case& c :
       {Case{"720x1280", glm::ivec2(720, 1280)}, Case{"1x1", glm::ivec2(1, 1)},
        Case{"16384x100", glm::ivec2(16384, 100)}, Case{"16385x100", std::nullopt},
        Case{"0x100", std::nullopt}, Case{"100x", std::nullopt}, Case{"x100", std::nullopt},
        Case{"100*100", std::nullopt}, Case{"-5x100", std::nullopt}, Case{"10x10x10", std::nullopt},
        Case{"", std::nullopt}}) {
    // Comparing optionals covers both outcomes, since an empty one equals only another empty one.
    EXPECT_EQ(ParseWindowSize(c.text), c.size) << c.text;
  }
}

TEST(WindowOptions, TheCommandLineSetsThem) {
  const char* argv[] = {"skylanes",     "--size",    "360x640",
                        "--fullscreen", "--mute",    "--screenshot",
                        "menu.png",     "--max-fps", "20"};
  // The count must match the array: nine entries, program name included.
  const ParseResult parsed = ParseOptions(9, const_cast<char**>(argv));
  ASSERT_FALSE(parsed.exit_code);
  const WindowOptions& w = parsed.options.window;
  EXPECT_EQ(w.width, 360);
  EXPECT_EQ(w.height, 640);
  EXPECT_TRUE(w.fullscreen);
  EXPECT_TRUE(w.mute);
  EXPECT_EQ(w.screenshot, "menu.png");
  EXPECT_EQ(w.max_fps, 20);
  const char* plain[] = {"skylanes"};
  const WindowOptions defaults = ParseOptions(1, const_cast<char**>(plain)).options.window;
  EXPECT_EQ(defaults.width, 720);
  EXPECT_EQ(defaults.height, 1280);
  EXPECT_FALSE(defaults.fullscreen || defaults.mute);
  EXPECT_EQ(defaults.max_fps, 0);
}

}  // namespace
}  // namespace sky
