// The same seed and the same player replay the same game: the state file and the log of a
// headless run come out byte for byte the same, run after run, with the autoplay and with
// an input script, over many seeds. (scripts/compare_builds.sh compares builds the same way.)

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "helpers/file_bytes.h"
#include "helpers/run_skylanes.h"
#include "helpers/temp_dir.h"

namespace sky {
namespace {

// Two minutes of play: starts, moves, level-ups, pickups, game overs and resets.
constexpr int kFrames = 2 * 60 * 60;
constexpr uint64_t kAutoplaySeeds = 12;
constexpr uint64_t kScriptSeeds = 6;

// The input script that scripts/compare_builds.sh plays as well.
constexpr const char* kScript = SKYLANES_TEST_DATA "/replay_input.txt";

struct Outcome {
  test::ProcessResult run;
  std::string state;
  std::string log;
};

Outcome Play(const std::string& player, uint64_t seed) {
  const test::TempDir dir;
  const std::filesystem::path state = dir.path() / "state.json";
  const std::filesystem::path log = dir.path() / "run.log";
  Outcome outcome;
  outcome.run =
      test::RunSkylanes("--headless --frames " + std::to_string(kFrames) + " --seed " +
                        std::to_string(seed) + " --data-dir " + (dir.path() / "data").string() +
                        " --log " + log.string() + " --state " + state.string() + " " + player);
  outcome.state = test::ReadFileBytes(state);
  outcome.log = test::ReadFileBytes(log);
  return outcome;
}

TEST(Determinism, TheSameSeedAndPlayerGiveTheSameStateAndLogBytes) {
  const std::string script = kScript;
  struct Case {
    std::string player;
    uint64_t seed;
  };
  std::vector<Case> cases;
  for (uint64_t seed = 1; seed <= kAutoplaySeeds; ++seed) cases.push_back({"--autoplay", seed});
  for (uint64_t seed = 1; seed <= kScriptSeeds; ++seed)
    cases.push_back({"--input " + script, seed});
  // Every run at once, each in its own process and folder.
  std::vector<std::future<Outcome>> runs;
  for (const Case& c : cases) {
    for (int twice = 0; twice < 2; ++twice) {
      runs.push_back(std::async(std::launch::async, Play, c.player, c.seed));
    }
  }
  std::vector<Outcome> outcomes;
  for (auto& run : runs) outcomes.push_back(run.get());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].player + " --seed " + std::to_string(cases[i].seed));
    const Outcome& first = outcomes[2 * i];
    const Outcome& second = outcomes[2 * i + 1];
    ASSERT_EQ(first.run.exit_code, 0) << first.run.output;
    ASSERT_EQ(second.run.exit_code, 0) << second.run.output;
    EXPECT_NE(first.log.find("ShowAndSetLevel("), std::string::npos);
    EXPECT_NE(first.state.find("\"Level\""), std::string::npos);
    EXPECT_TRUE(first.state == second.state) << first.state << "\n---\n" << second.state;
    EXPECT_TRUE(first.log == second.log);
  }
  // The seed does matter: the first two autoplay seeds play different games.
  EXPECT_NE(outcomes[0].log, outcomes[2].log);
}

}  // namespace
}  // namespace sky
