// Three minutes of unattended play on the real scene, from an empty store: the run is
// started once, every level-up panel is closed, and the gun is never moved.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_scene_fixture.h"
#include "online/parse_decimal_int32.h"

namespace sky {
namespace {

constexpr int kFrames = 3 * 60 * 60;

// One run in a world of its own, seeded for every draw.
class UnattendedRun final : public test::GameSceneTest {
 public:
  explicit UnattendedRun(uint64_t seed) { fallback = SeededRandom(seed); }
  void TestBody() override {}

  // The log of the run; the level reached and the coins held at its end, saved or not.
  std::vector<std::string> Play(int32_t& level, int32_t& coins) {
    LoadGame();
    Step();
    TapButton("StartGame");
    for (int frame = 0; frame < kFrames; ++frame) {
      Step();
      // Back at the main menu after a lost run, the new scene's manager has loaded the
      // saved progress: nothing more happens without a tap.
      if (GameManager::Instance() && menu().menuPanel->ActiveSelf()) {
        Step();
        break;
      }
      // The upgrade panel slides in over the level-up panel: close it once it can be reached.
      if (GameManager::Instance() && menu().lvlUp->ActiveSelf() &&
          FindButton(world, "LvlUpDisable")) {
        TapButton("LvlUpDisable");
      }
    }
    level = gm().Level;
    coins = gm().coin;
    return logs.Lines();
  }
};

struct Progress {
  int brokenSigns = 0;
  int levelUps = 0;
};

std::string ProgressLine(int target, int destroyed, int number) {
  return "ShowAndSetLevel lnext:" + std::to_string(target) + "   des:" + std::to_string(destroyed) +
         "   num:" + std::to_string(number);
}

// Every report of a broken sign shows at least one destroyed; the reports of a scene
// load show none. A report that meets its target raises the level.
Progress ReadProgress(const std::vector<std::string>& log) {
  Progress progress;
  for (const std::string& line : log) {
    if (line.rfind("ShowAndSetLevel lnext:", 0) != 0) continue;
    int target = 0, destroyed = 0, number = 0;
    const int read = std::sscanf(line.c_str(), "ShowAndSetLevel lnext:%d   des:%d   num:%d",
                                 &target, &destroyed, &number);
    EXPECT_EQ(read, 3) << line;
    EXPECT_EQ(line, ProgressLine(target, destroyed, number));
    if (destroyed > 0) ++progress.brokenSigns;
    if (destroyed > 0 && destroyed >= target) ++progress.levelUps;
  }
  return progress;
}

// The lines that start with `prefix`, each of which must be the prefix and a decimal
// number from `low` to `high`.
int CountNumberLines(const std::vector<std::string>& lines, const std::string& prefix, int low,
                     int high) {
  int count = 0;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::optional<int32_t> value =
        ParseDecimalInt32(std::string_view(line).substr(prefix.size()));
    EXPECT_TRUE(value && *value >= low && *value <= high && line == prefix + std::to_string(*value))
        << line;
    ++count;
  }
  return count;
}

// A side-lane sign that the laser does not wear down slides over the gun and knocks it
// out, so an unattended run ends at the first such sign. Over seeds 1 to 40, 8 runs reach
// level 1 before that; these eight seeds hold some, so that the level-up of a long run
// is exercised too.
TEST(HeadlessRunTest, ThreeMinutesUnattendedBreakSignsPayCoinsAndLogTheirProgress) {
  int levelled = 0;
  for (uint64_t seed = 19; seed <= 26; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    int32_t level = 0;
    int32_t coins = 0;
    UnattendedRun run(seed);
    const std::vector<std::string> log = run.Play(level, coins);
    const Progress progress = ReadProgress(log);
    EXPECT_GE(progress.brokenSigns, 1);
    EXPECT_EQ(progress.levelUps, level);
    EXPECT_GE(CountNumberLines(log, "tk=", 1, 100), 1);
    EXPECT_GE(CountNumberLines(log, "Diff:", INT32_MIN, INT32_MAX),
              1);  // the count-up of the run's end
    EXPECT_GT(coins, 0);
    if (level >= 1) ++levelled;
  }
  EXPECT_GE(levelled, 1);
}

}  // namespace
}  // namespace sky
