#include "app/autoplay_runs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "helpers/run_skylanes.h"
#include "helpers/temp_dir.h"

namespace sky {
namespace {

std::string Summary(const std::vector<RunRecord>& runs,
                    const std::optional<RunRecord>& unfinished) {
  std::ostringstream out;
  PrintRunSummary(out, runs, unfinished);
  return out.str();
}

// Min, median (the middle two averaged for an even count) and max, in any order of runs.
TEST(AutoplayRuns, TheSummaryGivesMinMedianAndMaxOfEachFigure) {
  EXPECT_EQ(
      Summary({{3, 40, 95.14}, {1, 10, 30.0}, {6, 200, 301.25}, {2, 15, 61.06}}, std::nullopt),
      "runs ended: 4\n"
      "levels reached: min 1 / median 2.5 / max 6\n"
      "coins earned: min 10 / median 27.5 / max 200\n"
      "run length (game seconds): min 30 / median 78.1 / max 301.3\n");
  EXPECT_EQ(Summary({{4, 7, 12.0}}, RunRecord{11, 900, 3600.04}),
            "runs ended: 1\n"
            "levels reached: min 4 / median 4 / max 4\n"
            "coins earned: min 7 / median 7 / max 7\n"
            "run length (game seconds): min 12 / median 12 / max 12\n"
            "still going: level 11, 900 coins earned, after 3600 game seconds\n");
  EXPECT_EQ(Summary({}, std::nullopt), "runs ended: 0\n");
}

// As a user runs it: the summary on standard output, exit 0, and the same again for the
// same seed.
TEST(AutoplayRuns, TheSameSeedPrintsTheSameSummary) {
  std::string summaries[2];
  for (std::string& summary : summaries) {
    test::TempDir dir;
    const test::ProcessResult run = test::RunSkylanes(
        "--headless --autoplay --runs 1 --seed 5 --data-dir " + dir.path().string());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    summary = run.output;
  }
  EXPECT_TRUE(summaries[0].starts_with("runs ended: 1\nlevels reached: min ")) << summaries[0];
  EXPECT_EQ(summaries[0], summaries[1]);
}

TEST(AutoplayRuns, RunsNeedTheAutoplayAndTheAutoplayNeedsHeadless) {
  for (const char* bad : {"--headless --runs 2", "--headless --autoplay --runs 0", "--autoplay"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(test::RunSkylanes(std::string(bad) + " --frames 1").exit_code, 2);
  }
}

}  // namespace
}  // namespace sky
