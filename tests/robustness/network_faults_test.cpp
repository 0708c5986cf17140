// The record server failing in every way a network can, under the whole game: refused,
// never answering, answering one byte at a time, a server error, garbage, half an answer,
// 10 MB, a certificate that the game does not trust. The game plays on, no frame waits on
// the network (World::Tick is timed around every frame), and after reloads, each of which
// posts again and drops the post before it, the client holds no transfer.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "game/game_manager.h"
#include "helpers/failure_lines.h"
#include "helpers/headless_game.h"
#include "helpers/local_https_record_server.h"
#include "helpers/play_script.h"
#include "helpers/test_servers.h"
#include "platform/curl/curl_http_client.h"
#include "platform/graphic.h"
#include "platform/handle.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "robustness/reload_window.h"

namespace sky {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uint64_t kSeed = 5;
constexpr int kLoads = 3;
// Real time each load plays at least, and at most while its post waits for its answer.
constexpr auto kPlayTime = 300ms;
constexpr auto kAnswerTime = 10s;
// A frame that waited on the network would wait for a server that never answers, or for a
// byte at a time, for seconds. A quarter of a second tells that apart from a frame stalled by
// a machine busy with other builds and tests, which has been seen at 25 ms; the real figures
// are printed.
constexpr auto kWorstFrameBound = 250ms;

// What each post of the game comes to.
enum class Answer { kNone, kFailure, kReadingError, kRecord };

// The log line that says the post came to its answer.
const char* AnswerLine(Answer answer) {
  switch (answer) {
    case Answer::kFailure:
      return "API HttpError";
    case Answer::kReadingError:
      return "Sequence of APIService on 'RecordService' failed:";
    case Answer::kRecord:
      return "API SetRecord Done!";
    case Answer::kNone:
      break;
  }
  return "";
}

struct Servers {
  test::LocalHttpsRecordServer reference;
  test::ScriptedHttpsServer scripted{reference.Certificates()};
  test::SilentServer silent;
  int closed = test::ClosedPort();
};

struct Fault {
  const char* name;
  std::string (*url)(const Servers&);
  bool trusts_test_ca;
  Answer answer;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

std::string Local(int port) { return "https://127.0.0.1:" + std::to_string(port) + "/"; }

const Fault kFaults[] = {
    {"Refused", [](const Servers& s) { return Local(s.closed); }, true, Answer::kFailure},
    {"NeverAnswers", [](const Servers& s) { return Local(s.silent.Port()); }, true, Answer::kNone},
    {"OneByteAtATime", [](const Servers& s) { return s.scripted.Url("/slow/"); }, true,
     Answer::kRecord},
    {"ServerError", [](const Servers& s) { return s.scripted.Url("/status/500/"); }, true,
     Answer::kFailure},
    {"Garbage", [](const Servers& s) { return s.scripted.Url("/not-json/"); }, true,
     Answer::kReadingError},
    {"TruncatedJson", [](const Servers& s) { return s.scripted.Url("/truncated/"); }, true,
     Answer::kReadingError},
    {"TenMegabytes", [](const Servers& s) { return s.scripted.Url("/huge/"); }, true,
     Answer::kFailure},
    {"UntrustedCertificate", [](const Servers& s) { return s.reference.BaseUrl(); }, false,
     Answer::kFailure},
};

std::string RankText() {
  const Node& score_panel = *GameManager::Instance()->ScoreTxt->GetNode().Parent();
  return score_panel.Child(1).Child(0).RequireComponent<Text>().text;
}

template <class Done>
bool Eventually(Done done) {
  for (const auto end = Clock::now() + 2s; Clock::now() < end; std::this_thread::sleep_for(1ms)) {
    if (done()) return true;
  }
  return done();
}

class NetworkFaults : public testing::TestWithParam<Fault> {
 protected:
  // Frames a millisecond of real time apart, timed, until `done` or the time is up.
  template <class Done>
  void Play(test::HeadlessGame& game, Clock::duration time, Done done) {
    for (const auto end = Clock::now() + time; Clock::now() < end && !done();) {
      const Weak<GameManager> before = GameManager::Instance();
      game.Frame();
      const bool loaded = GameManager::Instance() != before.Get();
      auto& worst = loaded ? worst_load_ : worst_play_;
      worst = std::max(worst, game.LastTick());
      ++frames_;
      std::this_thread::sleep_for(1ms);
    }
  }

  // Reloads as a reset does: the manager goes first, the scene at the end of the frame.
  static void Reload(World& world) {
    GameManager::Current().GetNode().Destroy();
    world.LoadScene(0);
  }

  Servers servers_;
  LogCapture logs_;
  std::chrono::nanoseconds worst_play_{0};
  std::chrono::nanoseconds worst_load_{0};
  int64_t frames_ = 0;
};

TEST_P(NetworkFaults, TheGamePlaysOnAndReloadsLeaveNoTransfer) {
  const Fault& fault = GetParam();
  CurlHttpClient http(fault.trusts_test_ca ? std::optional<std::string>(
                                                 servers_.reference.Certificates().caCertificate)
                                           : std::nullopt);
  MemoryPreferenceStore prefs;
  test::FailureLog failures([&](std::string_view line) {
    return test::IsReloadWindowFailure(line) ||
           (fault.answer == Answer::kReadingError && line.starts_with(AnswerLine(fault.answer)));
  });
  double played = 0;
  {
    test::HeadlessGame game(test::PlayScript(kSeed, 1'000'000), kSeed, prefs, http,
                            fault.url(servers_));
    World& world = game.GetWorld();
    const auto answers = [&] { return logs_.CountPrefix(AnswerLine(fault.answer)); };
    for (int load = 1; load <= kLoads; ++load) {
      SCOPED_TRACE(load);
      Play(game, kPlayTime, [] { return false; });
      // The post of the load before was dropped; at most this load's is in flight once the
      // worker thread has let go of the dropped one, which a busy machine can delay.
      EXPECT_TRUE(Eventually([&] { return http.TransfersInFlight() <= 1; }))
          << http.TransfersInFlight();
      const bool last = load == kLoads;
      if (fault.answer != Answer::kNone && !last) {
        Play(game, kAnswerTime, [&] { return answers() >= load; });
        ASSERT_EQ(answers(), load) << "the post of this load came to its answer";
        if (fault.answer == Answer::kRecord) {
          EXPECT_EQ(RankText(), "3");
        }
      }
      if (!last) Reload(world);
    }
    played = world.GetTime().time;
    EXPECT_NE(GameManager::Instance(), nullptr);
  }
  // With the game gone nothing of it is left in the network.
  EXPECT_TRUE(Eventually([&] { return http.TransfersInFlight() == 0; }))
      << http.TransfersInFlight();
  EXPECT_EQ(logs_.CountPrefix("API SetRecord {"), kLoads);
  EXPECT_GT(played, 1.0) << "the runs went on while the posts were out";
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
  std::printf("network fault %s: %lld frames, worst frame %.3f ms in play, %.3f ms with a load\n",
              fault.name, static_cast<long long>(frames_),
              std::chrono::duration<double, std::milli>(worst_play_).count(),
              std::chrono::duration<double, std::milli>(worst_load_).count());
  EXPECT_LT(worst_play_, kWorstFrameBound);
}

INSTANTIATE_TEST_SUITE_P(EveryFault, NetworkFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& test) { return test.param.name; });

}  // namespace
}  // namespace sky
