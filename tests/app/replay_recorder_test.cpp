// The recorder's file holds each frame once, in order, however the session ends: on a quiet
// frame that waits in a run, or on one with events (the state check of every 600th frame).

#include "app/replay_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "helpers/file_bytes.h"
#include "helpers/temp_dir.h"

namespace sky {
namespace {

struct Ending {
  const char* name;
  std::vector<bool> checked;  // per frame: whether it carries a state check
};

class RecorderEndings : public ::testing::TestWithParam<Ending> {};

TEST_P(RecorderEndings, EveryFrameReadsBackOnce) {
  const std::vector<bool>& checked = GetParam().checked;
  test::TempDir dir;
  const auto file = dir.path() / "session.rpl";
  {
    std::string error;
    const auto recorder = ReplayRecorder::Create(file, error);
    ASSERT_TRUE(recorder) << error;
    ReplayHeader header;
    header.game_version = "1.0";
    recorder->WriteHeader(header);
    recorder->BeginFrames(false);
    for (size_t i = 0; i < checked.size(); ++i) {
      ReplayFrame& frame = recorder->Pending();
      frame.real_dt = 1.0 / 60.0;
      if (checked[i]) frame.events.emplace_back(StateCheck{static_cast<uint32_t>(i)});
      recorder->EndFrame();
    }
  }
  ReplayReader reader(test::ReadFileBytes(file));
  ReplayFrame frame;
  for (size_t i = 0; i < checked.size(); ++i) {
    ASSERT_TRUE(reader.Next(frame)) << "frame " << i;
    ASSERT_EQ(frame.events.size(), checked[i] ? 1u : 0u) << "frame " << i;
    if (checked[i]) {
      EXPECT_EQ(std::get<StateCheck>(frame.events[0]).value, i);
    }
  }
  EXPECT_FALSE(reader.Next(frame)) << "a frame past the " << checked.size() << " recorded";
}

std::vector<bool> CheckedAt(size_t frames, std::vector<size_t> at) {
  std::vector<bool> checked(frames, false);
  for (const size_t i : at) checked[i] = true;
  return checked;
}

INSTANTIATE_TEST_SUITE_P(Replay, RecorderEndings,
                         ::testing::Values(Ending{"OnAQuietRun", CheckedAt(50, {0, 20})},
                                           Ending{"OnACheckAfterARun", CheckedAt(50, {0, 49})},
                                           Ending{"OnACheckAfterACheck", CheckedAt(3, {0, 1, 2})},
                                           Ending{"OnTheOnlyFrame", CheckedAt(1, {0})}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace sky
