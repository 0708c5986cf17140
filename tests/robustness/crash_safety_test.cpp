// A headless run, the autoplay's or a script's, killed with SIGKILL at random moments and in
// the middle of saves (a few writes into a burst of writes to the store's write-ahead log)
// always leaves a prefs.db that SQLite finds intact and that holds the values of one whole
// frame: one of the states that the same play, replayed in this process, had after some
// frame. The game then opens it without complaint and reads those values.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "helpers/headless_game.h"
#include "helpers/play_script.h"
#include "helpers/prefs_file.h"
#include "helpers/run_skylanes.h"
#include "helpers/temp_dir.h"
#include "platform/log.h"
#include "platform/no_server_http_client.h"
#include "platform/preference_store.h"
#include "platform/sqlite/sqlite_preference_store.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int32_t>;
using Clock = std::chrono::steady_clock;

constexpr uint64_t kSeed = 11;
// Writes to the log closer together than this belong to one save; saves are frames apart.
constexpr auto kQuiet = std::chrono::microseconds(500);

// In memory; remembers the whole state at every commit that follows a write, which is what
// the real store puts on disk at the end of that frame.
class FrameStates final : public PreferenceStore {
 public:
  bool HasKey(std::string_view key) const override { return memory_.HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override {
    return memory_.GetInt(key, fallback);
  }
  void SetInt(std::string_view key, int32_t value) override {
    memory_.SetInt(key, value);
    written_ = true;
  }
  void Commit() override {
    if (!std::exchange(written_, false)) return;
    last_ = memory_.All();
    states_.insert(last_);
  }
  Values All() const override { return memory_.All(); }

  // Before the first commit the file holds no values at all.
  bool IsFrameState(const Values& values) const {
    return values.empty() || states_.contains(values);
  }
  size_t Count() const { return states_.size(); }
  const Values& Last() const { return last_; }

 private:
  MemoryPreferenceStore memory_;
  std::set<Values> states_;
  Values last_;
  bool written_ = false;
};

std::string Describe(const Values& values) {
  std::string text;
  for (const auto& [key, value] : values) text += " " + key + "=" + std::to_string(value);
  return text;
}

// The size and the modification time of a file, which change with every write.
std::pair<off_t, int64_t> Stamp(const fs::path& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return {-1, 0};
  return {info.st_size, info.st_mtim.tv_sec * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// Who plays the killed runs, and the progress they start from.
struct Play {
  const char* player;  // "autoplay", or else the restless player's script
  Values saved;
};

class CrashSafetyRig {
 public:
  CrashSafetyRig(Play play, int64_t frames) : play_(std::move(play)), frames_(frames) {
    const std::string script = test::PlayScript(kSeed, frames);
    std::ofstream(dir_.path() / "play.txt") << script;
    for (const auto& [key, value] : play_.saved) replay_.SetInt(key, value);
    replay_.Commit();
    NoServerHttpClient http;
    const auto game =
        Autoplays() ? std::make_unique<test::HeadlessGame>(test::Autoplay{}, kSeed, replay_, http)
                    : std::make_unique<test::HeadlessGame>(script, kSeed, replay_, http);
    while (game->FrameCount() < frames) game->Frame();
  }

  // The uninterrupted run: it must end on the replay's last state. Returns its duration.
  Clock::duration RunWhole() {
    const fs::path data = dir_.path() / "whole";
    const Clock::time_point start = Clock::now();
    test::SkylanesProcess game(Args(data));
    while (!game.Ended()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    const Clock::duration took = Clock::now() - start;
    EXPECT_EQ(game.ExitCode(), 0);
    EXPECT_EQ(test::ReadPrefsFile(data / "prefs.db").rows, replay_.Last())
        << "the replay in this process must play as the executable does";
    return took;
  }

  void KillAfter(int run, Clock::duration delay) {
    const fs::path data = Folder("late", run);
    test::SkylanesProcess game(Args(data));
    std::this_thread::sleep_for(delay);
    game.Kill();
    CheckReopens(data);
  }

  // Kills the run in the middle of a save: after `pieces` more writes to the write-ahead
  // log once the `save`-th burst of writes to it began (the first bursts make the file).
  void KillInSave(int run, int save, int pieces) {
    const fs::path data = Folder("save", run);
    const fs::path log = data / "prefs.db-wal";
    test::SkylanesProcess game(Args(data));
    auto seen = Stamp(log);
    Clock::time_point last_write{};
    int burst = 0;
    int piece = 0;
    while (!game.Ended() && !(burst == save && piece >= pieces)) {
      const auto now = Stamp(log);
      if (now == seen) continue;
      seen = now;
      const Clock::time_point at = Clock::now();
      if (at - last_write > kQuiet) {
        ++burst;
        piece = 0;
      } else {
        ++piece;
      }
      last_write = at;
    }
    game.Kill();
    CheckReopens(data);
  }

  size_t States() const { return replay_.Count(); }
  // The different states the killed runs left.
  size_t StatesFound() const { return found_.size(); }

 private:
  fs::path Folder(const char* kind, int run) const {
    return dir_.path() / (std::string(kind) + std::to_string(run));
  }

  bool Autoplays() const { return play_.player == std::string_view("autoplay"); }

  // Also puts the saved progress in the run's data folder.
  std::string Args(const fs::path& data) const {
    if (!play_.saved.empty()) {
      const auto store = SqlitePreferenceStore::Open(data / "prefs.db");
      for (const auto& [key, value] : play_.saved) store->SetInt(key, value);
    }
    const std::string player =
        Autoplays() ? "--autoplay" : "--input " + (dir_.path() / "play.txt").string();
    return "--headless --frames " + std::to_string(frames_) + " --seed " + std::to_string(kSeed) +
           " --ads on " + player + " --data-dir " + data.string();
  }

  void CheckReopens(const fs::path& data) {
    SCOPED_TRACE(data.filename().string());
    const fs::path file = data / "prefs.db";
    if (!fs::exists(file)) return;  // killed before the store was opened
    const test::PrefsFile disk = test::ReadPrefsFile(file);
    ASSERT_TRUE(disk.opened);
    EXPECT_EQ(disk.integrity, "ok");
    EXPECT_TRUE(replay_.IsFrameState(disk.rows))
        << "not the state of a whole frame:" << Describe(disk.rows);
    LogCapture log;
    const auto store = SqlitePreferenceStore::Open(file);
    EXPECT_EQ(log.CountPrefix("Preferences:"), 0) << log.Lines().front();
    EXPECT_EQ(store->All(), disk.rows);
    found_.insert(disk.rows);
  }

  test::TempDir dir_;
  Play play_;
  int64_t frames_;
  FrameStates replay_;
  std::set<Values> found_;
};

void KillManyTimes(const Play& play, int64_t frames, int kills) {
  CrashSafetyRig rig(play, frames);
  ASSERT_GE(rig.States(), 5u) << "the play saves often";
  const Clock::duration whole = rig.RunWhole();
  std::mt19937_64 dice(kSeed);
  for (int run = 0; run < kills; ++run) {
    const auto delay = std::uniform_int_distribution<Clock::rep>(0, whole.count())(dice);
    rig.KillAfter(run, Clock::duration(delay));
    rig.KillInSave(run, std::uniform_int_distribution<int>(1, 8)(dice),
                   std::uniform_int_distribution<int>(0, 3)(dice));
  }
  std::printf("crash safety, %s: %d kills left %zu of the %zu states of whole frames\n",
              play.player, 2 * kills, rig.StatesFound(), rig.States());
}

// A first launch, played by a script that taps everything: saves at start-up, at ad
// occasions and at every game over.
const Play kFirstLaunch{"script", {}};
// The autoplay with coins to spend: it buys an upgrade, which is saved at once, at every
// level-up.
const Play kRichPlayer{"autoplay", {{"Coin", 100'000}, {"TutoVars", 15}}};

TEST(CrashSafety, KilledScriptedRunsLeaveTheStateOfAWholeFrame) {
  KillManyTimes(kFirstLaunch, 6'000, 3);
}

TEST(CrashSafety, KilledAutoplayRunsLeaveTheStateOfAWholeFrame) {
  KillManyTimes(kRichPlayer, 6'000, 3);
}

TEST(CrashSafetyLong, HundredsOfKilledRunsLeaveTheStateOfAWholeFrame) {
  KillManyTimes(kFirstLaunch, 36'000, 100);
  KillManyTimes(kRichPlayer, 36'000, 100);
}

}  // namespace
}  // namespace sky
