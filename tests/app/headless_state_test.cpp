// The headless runner's state file and input scripts, as a user runs them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "helpers/prefs_file.h"
#include "helpers/run_skylanes.h"
#include "helpers/temp_dir.h"

namespace sky {
namespace {

using test::ProcessResult;
using test::RunSkylanes;

// The third argument turns parse exceptions off: a missing or malformed file yields a discarded
// value, not a throw. The first-launch test therefore checks is_object() before it reads fields.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// The temporary stream dies at the end of the statement, which flushes and closes the file before
// the binary is started to read it. Opening truncates, so a loop can reuse one path.
void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

class HeadlessRun : public ::testing::Test {
 protected:
  // The caller's options go last, after a fixed seed and this test's own paths, and reach the
  // command line as they are, without quoting.
  ProcessResult Run(const std::string& extra, int frames = 10) {
    return RunSkylanes("--headless --frames " + std::to_string(frames) + " --seed 1 --data-dir " +
                       data.string() + " --state " + state.string() + " " + extra);
  }

  // Must stay declared first: members initialise in declaration order and the paths below are
  // built from it. They are only names, so a file found there was made by the test or the binary.
  test::TempDir dir;
  std::filesystem::path data = dir.path() / "D";
  std::filesystem::path state = dir.path() / "S.json";
  std::filesystem::path script = dir.path() / "input.txt";
};

// A first launch stores the nine keys of the saved progress and waits behind the main menu.
TEST_F(HeadlessRun, AFirstLaunchStoresTheProgressKeysAndStopsAtTheMenu) {
  const ProcessResult run = Run("");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // The whole map is compared, so an extra key fails the test just as a missing or changed one
  // does.
  const std::map<std::string, int> expected{
      {"ScoreLast", 0},  {"ScoreRecord", 0},      {"Level", 0},
      {"Coin", 0},       {"BulletPowerLevel", 1}, {"BulletSpeedLevel", 1},
      {"LaserLevel", 1}, {"Zu4Sound", 1},         {"TutoVars", 0}};
  EXPECT_EQ(test::ReadPrefsFile(data / "prefs.db").rows, expected);

  const nlohmann::json s = ReadJson(state);
  ASSERT_TRUE(s.is_object()) << run.output;
  EXPECT_EQ(s["bulletSpeed"], 250);
  EXPECT_EQ(s["laserDamage"], 2);
  EXPECT_EQ(s["Level"], 0);
  EXPECT_EQ(s["timeScale"], 0.0);
  EXPECT_EQ(s["prefs"].size(), expected.size());
  EXPECT_EQ(s["prefs"]["BulletPowerLevel"], 1);
  // Only the type is pinned for these: a number written as 0.0 instead of 0 would fail.
  for (const char* field :
       {"Score", "coin", "bulletPowerLevel", "bulletSpeedLevel", "laserLevel", "bulletDamage",
        "UfoNumber", "UfoDestroyed", "speed", "signMin", "signMax", "signKindsNumber", "soundV"}) {
    EXPECT_TRUE(s[field].is_number_integer()) << field;
  }
  for (const char* flag : {"tuto_1_move", "tuto_2_bomb", "tuto_3_time", "tuto_4_rocket"}) {
    EXPECT_TRUE(s[flag].is_boolean()) << flag;
  }
}

TEST_F(HeadlessRun, AScriptedTapOnStartStartsPlay) {
  WriteText(script, "0 tap button StartGame\n");
  const ProcessResult run = Run("--input " + script.string());
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(ReadJson(state)["timeScale"], 1.0);
}

// A bad script is refused before anything runs: no data folder, no state, exit code 2 and
// the line named.
TEST_F(HeadlessRun, ABadScriptExitsTwoNamingItsLineBeforeAnyFrame) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {{"0 tap button StartGame\n4 tap lane 7\n", "line 2:"},
               {"# first\n\non quit tap lane 1\n", "line 3:"},
               {"0 tap button NoSuchControl\n", "line 1:"}};
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.text);
    WriteText(script, bad.text);
    const ProcessResult run = Run("--input " + script.string());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.output.find(bad.line), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(data));
    EXPECT_FALSE(std::filesystem::exists(state));
  }
}

// With ads off the interstitial never loads; with them on it does, within a second.
TEST_F(HeadlessRun, AdsOffMeansNoInterstitialEverLoads) {
  const auto log = dir.path() / "run.log";
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    // Otherwise the ad line logged by the first run could still be there when the second, with ads
    // off, is checked.
    std::filesystem::remove(log);
    const ProcessResult run = Run("--log " + log.string() + (on ? " --ads on" : " --ads off"), 90);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    std::ifstream in(log);
    const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Comparing with the flag checks both directions: the line must be there with ads on and
    // absent with them off.
    EXPECT_EQ(lines.find("HandleAdLoaded event received") != std::string::npos, on);
  }
}

TEST_F(HeadlessRun, BadValuesOfTheNewOptionsExitTwo) {
  for (const std::string& bad :
       {std::string("--ads maybe"), "--input " + (dir.path() / "none.txt").string()}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Run(bad).exit_code, 2);
  }
}

}  // namespace
}  // namespace sky
