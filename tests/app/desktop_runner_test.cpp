// The desktop front end as a user starts it: screenshots through SDL's offscreen driver,
// and a clear refusal where there is no display.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "helpers/run_skylanes.h"
#include "helpers/temp_dir.h"

namespace sky {
namespace {

using test::ProcessResult;
using test::RunSkylanes;

// Sets or unsets environment variables for the scope (the binary inherits them).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct PngSize {
  int width = 0;
  int height = 0;
};

std::optional<PngSize> ReadPngSize(const std::filesystem::path& path) {
  PngSize size;
  int channels = 0;
  if (!stbi_info(path.c_str(), &size.width, &size.height, &channels)) return std::nullopt;
  return size;
}

// Mesa's software driver leaves a few bytes behind when it unloads at exit, which the
// sanitizer build's leak checker would blame on the game; the renderer's own tests check
// our code for leaks with the driver kept loaded.
struct OffscreenProcess {
  ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv leaks{"ASAN_OPTIONS", "detect_leaks=0"};
};

TEST(DesktopRunner, ScreenshotWritesTheLastFrameAsPngAtTheWindowsSize) {
  test::TempDir dir;
  const OffscreenProcess offscreen;
  for (const auto& [size, width, height] :
       {std::tuple{"", 720, 1280}, std::tuple{" --size 360x500", 360, 500}}) {
    SCOPED_TRACE(size);
    const auto shot = dir.path() / "shot.png";
    const ProcessResult run =
        RunSkylanes("--mute --frames 3 --screenshot " + shot.string() + std::string(size) +
                    " --data-dir " + (dir.path() / "data").string());
    if (run.output.find("cannot open a window") != std::string::npos) {
      GTEST_SKIP() << "no GL context here: " << run.output;
    }
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::optional<PngSize> png = ReadPngSize(shot);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, width);
    EXPECT_EQ(png->height, height);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "prefs.db"));
    std::filesystem::remove(shot);
  }
}

TEST(DesktopRunner, AScreenshotThatCannotBeWrittenFails) {
  test::TempDir dir;
  const OffscreenProcess offscreen;
  const ProcessResult run = RunSkylanes("--mute --frames 1 --screenshot " +
                                        (dir.path() / "missing" / "shot.png").string() +
                                        " --data-dir " + dir.path().string());
  if (run.output.find("cannot open a window") != std::string::npos) GTEST_SKIP();
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("cannot write the screenshot"), std::string::npos) << run.output;
}

TEST(DesktopRunner, WithoutADisplayItSaysSoPointsToHeadlessAndExitsTwo) {
  test::TempDir dir;
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  const ProcessResult run = RunSkylanes("--data-dir " + (dir.path() / "data").string());
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data"));
}

TEST(DesktopRunner, BadWindowOptionsExitTwoNamingTheOption) {
  for (const std::string bad :
       {"--size 720", "--size 0x100", "--size 10x-5", "--size axb", "--max-fps 0", "--max-fps x"}) {
    SCOPED_TRACE(bad);
    const ProcessResult run = RunSkylanes(bad);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.output.find(bad.substr(0, bad.find(' '))), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace sky
