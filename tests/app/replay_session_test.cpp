// Sessions recorded with --record (or kept with --keep-replays) and played back with
// --replay end with the same state and log, byte for byte; a damaged file or one the game
// disagrees with stops with the frame named.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/input_door.h"
#include "app/replay_format.h"
#include "helpers/file_bytes.h"
#include "helpers/local_https_record_server.h"
#include "helpers/run_skylanes.h"
#include "helpers/temp_dir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::RunSkylanes;

// Taps through menus, tutorial pages, level-ups and ads (closed by the script, which goes
// through the door), moves guns, and asks for a bomb that is seldom there (a log line of
// the script player's own).
constexpr const char* kScript =
    "on menu tap button StartGame\n"
    "on tutorial tap point 360 640\n"
    "on levelup tap button PowerUp\n"
    "on levelup tap button LvlUpDisable\n"
    "on ad tap button CloseAd\n"
    "on gameover tap button CloseAd\n"
    "300 press lane 2\n"
    "301 release lane 1\n"
    "302 tap bomb\n"
    "900 press lane 1\n"
    "903 release lane 3\n";

class Replays : public ::testing::Test {
 protected:
  // A session from `data` recorded to `name`.rpl, with its log and state beside it.
  test::ProcessResult Record(const std::string& name, const std::string& extra) {
    return RunSkylanes("--headless --data-dir " + data.string() + Files(name) + " --record " +
                       Path(name + ".rpl") + " " + extra);
  }
  test::ProcessResult Replay(const std::string& name, const std::string& replayed) {
    return RunSkylanes("--headless --data-dir " + (dir.path() / "replay-data").string() +
                       Files(name) + " --replay " + Path(replayed + ".rpl"));
  }
  void ExpectSameEnd(const std::string& recorded, const std::string& replayed) {
    const std::string log = ReadFileBytes(dir.path() / (recorded + ".log"));
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(ReadFileBytes(dir.path() / (replayed + ".log")), log);
    EXPECT_EQ(ReadFileBytes(dir.path() / (replayed + ".json")),
              ReadFileBytes(dir.path() / (recorded + ".json")));
  }
  std::string Path(const std::string& file) const { return (dir.path() / file).string(); }
  std::string Files(const std::string& name) const {
    return " --log " + Path(name + ".log") + " --state " + Path(name + ".json");
  }

  test::TempDir dir;
  fs::path data = dir.path() / "data";
};

TEST_F(Replays, AScriptedSessionAndTheNextReplayToTheSameStateAndLog) {
  test::WriteFileBytes(dir.path() / "script.txt", kScript);
  const std::string play = "--frames 4000 --seed 3 --input " + Path("script.txt");
  ASSERT_EQ(Record("first", play).exit_code, 0);
  // The next session starts from the progress the first one saved.
  ASSERT_EQ(Record("second", play).exit_code, 0);
  for (const std::string name : {"first", "second"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Replay(name + "-again", name).exit_code, 0);
    ExpectSameEnd(name, name + "-again");
  }
  const std::string log = ReadFileBytes(dir.path() / "second.log");
  EXPECT_TRUE(
      log.starts_with("replay: this session is recorded in '" + Path("second.rpl") + "'\n"));
  EXPECT_NE(log.find("input script line 9"), std::string::npos) << "the note lines are tested";
}

TEST_F(Replays, AutoplayAndAdsOffReplay) {
  ASSERT_EQ(Record("auto", "--frames 20000 --seed 11 --autoplay --ads off").exit_code, 0);
  ASSERT_EQ(Replay("auto-again", "auto").exit_code, 0);
  ExpectSameEnd("auto", "auto-again");
}

TEST_F(Replays, ASessionWithTheRecordServerReplaysWithoutIt) {
  {
    const test::LocalHttpsRecordServer server;
    const test::ProcessResult run =
        Record("online", "--realtime --frames 90 --seed 5 --record-server " + server.BaseUrl() +
                             " --ca-file " + server.Certificates().caCertificate.string());
    ASSERT_EQ(run.exit_code, 0) << run.output;
  }
  ASSERT_EQ(Replay("online-again", "online").exit_code, 0);
  ExpectSameEnd("online", "online-again");
  EXPECT_NE(ReadFileBytes(dir.path() / "online.log").find("API SetRecord Done!"),
            std::string::npos);
}

// The file's frames read well, but the game does not play them the same: here the stored
// progress was changed, as a different build would play differently.
TEST_F(Replays, AGameThatPartsFromTheRecordingStopsAtTheCheck) {
  ASSERT_EQ(Record("base", "--frames 1300 --seed 2 --autoplay").exit_code, 0);
  ReplayReader reader(ReadFileBytes(dir.path() / "base.rpl"));
  ReplayHeader header = reader.Header();
  header.prefs["coin"] = 1000;
  std::string bytes = ReplayEncoder::Header(header) +
                      ReplayEncoder::Prelude(reader.Prelude(), reader.StartsFullScreen());
  ReplayEncoder encoder;
  for (ReplayFrame frame; reader.Next(frame);) encoder.Frame(frame, bytes);
  encoder.EndRun(bytes);
  test::WriteFileBytes(dir.path() / "changed.rpl", bytes);
  const test::ProcessResult run = Replay("changed-again", "changed");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_NE(run.output.find("replay frame " + std::to_string(kStateCheckFrames - 1) +
                            ": the game's state parts"),
            std::string::npos)
      << run.output;
}

TEST_F(Replays, ACutFileStopsAtItsLastWholeFrameOrAtTheHeader) {
  ASSERT_EQ(Record("cut", "--frames 600 --seed 4 --autoplay").exit_code, 0);
  const std::string bytes = ReadFileBytes(dir.path() / "cut.rpl");
  test::WriteFileBytes(dir.path() / "header.rpl", bytes.substr(0, 20));
  const test::ProcessResult header = Replay("header-again", "header");
  EXPECT_EQ(header.exit_code, 2);
  EXPECT_NE(header.output.find("replay header: the record is cut short"), std::string::npos)
      << header.output;
  test::WriteFileBytes(dir.path() / "tail.rpl", bytes.substr(0, bytes.size() - 1));
  const test::ProcessResult tail = Replay("tail-again", "tail");
  EXPECT_NE(tail.output.find("replay frame"), std::string::npos) << tail.output;
  EXPECT_NE(tail.exit_code, 0);
}

// In the window the replay plays at its pace to the same end; the window's own log lines
// (its sound, its first frame) come on top, so only the state is compared.
// Mesa's software driver leaves a few bytes behind when it unloads at exit, which the
// sanitizer build's leak checker would blame on the game (as in the desktop runner's tests).
TEST_F(Replays, TheWindowPlaysAReplayToTheSameState) {
  ASSERT_EQ(Record("short", "--frames 90 --seed 6 --autoplay").exit_code, 0);
  const test::ProcessResult run =
      RunSkylanes("--mute --data-dir " + Path("window-data") + " --state " + Path("window.json") +
                      " --log " + Path("window.log") + " --replay " + Path("short.rpl"),
                  "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(ReadFileBytes(dir.path() / "window.json"), ReadFileBytes(dir.path() / "short.json"));
}

// A killed game has written its frames out at least once a second, each one whole.
TEST_F(Replays, AKilledSessionLeavesAReplayThatPlaysToItsEnd) {
  test::SkylanesProcess game("--headless --realtime --autoplay --seed 8 --data-dir " +
                             data.string() + " --log " + Path("killed.log") + " --record " +
                             Path("killed.rpl"));
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  game.Kill();
  ReplayReader reader(ReadFileBytes(dir.path() / "killed.rpl"));
  int frames = 0;
  for (ReplayFrame frame; reader.Next(frame);) ++frames;
  EXPECT_GE(frames, 60);
  EXPECT_EQ(Replay("killed-again", "killed").exit_code, 0);
}

TEST_F(Replays, KeepReplaysKeepsTheNewestSessions) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(
        RunSkylanes("--headless --frames 30 --seed 1 --keep-replays 2 --data-dir " + data.string())
            .exit_code,
        0);
  }
  int kept = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(data / "replays")) {
    ++kept;
    EXPECT_EQ(
        RunSkylanes("--headless --data-dir " + Path("r") + " --replay " + entry.path().string())
            .exit_code,
        0);
  }
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(RunSkylanes("--headless --frames 1 --data-dir " + data.string()).exit_code, 0);
  EXPECT_EQ(RunSkylanes("--headless --record /no/such/folder/x.rpl").exit_code, 2);
}

}  // namespace
}  // namespace sky
