// The record service client on the real scene, against the reference server over HTTPS on
// 127.0.0.1 and against servers that fail.

#include "online/api_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "game/game_manager.h"
#include "helpers/local_https_record_server.h"
#include "helpers/test_servers.h"
#include "platform/curl/curl_http_client.h"
#include "platform/graphic.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/world.h"
#include "scene/scenes.h"

namespace sky {
namespace {

constexpr char kDevice[] = "0123456789abcdef0123456789abcdef";

class RecordServiceTest : public ::testing::Test {
 protected:
  // Makes the world for the record server at `base_url` and loads the game, which posts the
  // stored record.
  void Load(const std::string& base_url) {
    world.emplace(Services{.random = &random,
                           .prefs = &prefs,
                           .http = &http,
                           .device_id = kDevice,
                           .record_server_url = base_url});
    RegisterScenes(*world);
    world->LoadSceneNow(0);
  }
  // Loads, then runs frames of about a millisecond until `line` is logged (false after ten
  // seconds).
  bool LoadAndWaitFor(const std::string& base_url, const std::string& line) {
    Load(base_url);
    return RunUntil([&] { return logs.Contains(line); });
  }

  template <class Done>
  bool RunUntil(Done done) {
    for (int frame = 0; frame < 10'000; ++frame) {
      world->Tick(1.0 / 60.0);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  GameManager& gm() { return *GameManager::Instance(); }
  std::string RankText() {
    return gm().ScoreTxt->GetNode().Parent()->Child(1).Child(0).RequireComponent<Text>().text;
  }
  // Posts a record for another device straight to the server.
  void PostDirectly(const std::string& device, int record) {
    RequestModel request;
    request.par1 = device;
    request.par2 = std::to_string(record);
    auto sent = http.Post(server.BaseUrl() + "api/setrecord", request.ToRequestText(),
                          {{"Content-Type", "application/json"}});
    while (!sent->IsDone()) http.Poll();
  }

  test::LocalHttpsRecordServer server;
  CurlHttpClient http{server.Certificates().caCertificate.string()};
  LogCapture logs;
  SeededRandom random{1};
  MemoryPreferenceStore prefs;
  std::optional<World> world;
};

TEST_F(RecordServiceTest, FirstLaunchPostsZeroAndShowsTheRank) {
  PostDirectly("someone-better", 50);
  ASSERT_TRUE(LoadAndWaitFor(server.BaseUrl(), "API SetRecord Done!"));
  const auto& lines = logs.Lines();
  const auto posted = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("API SetRecord {\"action\":null");
  });
  ASSERT_NE(posted, lines.end());
  const std::string& request = *posted;
  EXPECT_NE(request.find("\"par1\":\"" + std::string(kDevice) + "\",\"par2\":\"0\""),
            std::string::npos);
  EXPECT_TRUE(logs.Contains("U=  di:" + std::string(kDevice) + "  id:2  r:0"));
  EXPECT_EQ(RankText(), "2");
  EXPECT_EQ(prefs.GetInt("ScoreRecord"), 0);
}

TEST_F(RecordServiceTest, AHigherServerRecordIsAdoptedALowerOneIsNot) {
  PostDirectly(kDevice, 500);
  prefs.SetInt("ScoreRecord", 100);
  ASSERT_TRUE(LoadAndWaitFor(server.BaseUrl(), "API SetRecord Done!"));
  EXPECT_EQ(prefs.GetInt("ScoreRecord"), 500);
  EXPECT_EQ(gm().ScoreTxt->text, "Record 100");  // shown in fifths
  EXPECT_EQ(RankText(), "1");
  logs.Clear();
  gm().SetRecord(400);  // what a lower answer leads to: nothing
  EXPECT_EQ(prefs.GetInt("ScoreRecord"), 500);
}

TEST_F(RecordServiceTest, AConnectionTestAnswerIsOnlyLogged) {
  ASSERT_TRUE(LoadAndWaitFor(server.BaseUrl(), "API SetRecord Done!"));
  auto& api = world->Find("RecordService")->RequireComponent<APIService>();
  RequestModel request;
  request.par1 = kDevice;
  request.par2 = "999999";
  gm().SetRank(77);
  logs.Clear();
  api.ConnectionTest(request);
  ASSERT_TRUE(RunUntil([&] { return logs.CountPrefix("API {") == 1; }));
  EXPECT_EQ(logs.CountPrefix("API ConnectionTest {"), 1);
  EXPECT_EQ(RankText(), "77");
  EXPECT_EQ(prefs.GetInt("ScoreRecord"), 0);
  EXPECT_EQ(logs.CountPrefix("U="), 0);
}

// The verbose output's lines, which the stored log does not keep.
class DetailLog final : public LogSink {
 public:
  DetailLog() { Log::AddSink(this); }
  ~DetailLog() override { Log::RemoveSink(this); }
  DetailLog(const DetailLog&) = delete;
  DetailLog& operator=(const DetailLog&) = delete;
  void Write(std::string_view line) override {
    if (line.starts_with("API network error: ")) ++network_errors;
  }
  bool TakesDetails() const override { return true; }
  int network_errors = 0;
};

// Every failure is logged and changes nothing: the rank stays as the scene built it. The
// log holds the request and the two lines of the failure; why a transfer failed goes to
// the verbose output only.
TEST_F(RecordServiceTest, FailuresAreLoggedAndChangeNothing) {
  const test::ScriptedHttpsServer failing(server.Certificates());
  struct Case {
    std::string base_url;
    std::string logged;
    int network_errors;
  } cases[] = {
      {failing.Url("/status/500/"), "API HttpErrorboom", 0},
      {"https://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/", "API HttpError", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base_url);
    logs.Clear();
    const DetailLog details;
    prefs.SetInt("ScoreRecord", 10);
    ASSERT_TRUE(LoadAndWaitFor(c.base_url, c.logged));
    EXPECT_EQ(logs.CountPrefix("U="), 0);
    EXPECT_EQ(logs.CountPrefix("API "), 3);
    EXPECT_EQ(logs.CountPrefix("API network error"), 0);
    EXPECT_EQ(details.network_errors, c.network_errors);
    EXPECT_EQ(prefs.GetInt("ScoreRecord"), 10);
    world->Find("GameManager")->Destroy();  // as a reset does before the reload
  }
}

TEST_F(RecordServiceTest, AnAnswerThatIsNotARecordIsAReadingErrorAndChangesNothing) {
  const test::ScriptedHttpsServer failing(server.Certificates());
  ASSERT_TRUE(LoadAndWaitFor(failing.Url("/not-json/"), "API SetRecord Done!"));
  world->Tick(1.0 / 60.0);
  EXPECT_EQ(logs.CountPrefix("Sequence of APIService on 'RecordService' failed:"), 1);
  EXPECT_EQ(logs.CountPrefix("U="), 0);
}

// A reload while the post is in flight cancels and frees it; nothing of it comes back.
TEST_F(RecordServiceTest, AReloadWhileThePostIsInFlightCancelsIt) {
  const test::SilentServer silent;
  const std::string url = "https://127.0.0.1:" + std::to_string(silent.Port()) + "/";
  Load(url);
  // Long enough for the connection to be made: the server then holds it unanswered.
  for (int i = 0; i < 100; ++i) {
    world->Tick(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  world->Find("GameManager")->Destroy();
  world->LoadScene(0);
  world->Tick(1.0 / 60.0);
  EXPECT_TRUE(silent.PeerClosesConnection());
  for (int i = 0; i < 5; ++i) world->Tick(1.0 / 60.0);
  EXPECT_EQ(logs.CountPrefix("API HttpError"), 0);
  EXPECT_EQ(logs.CountPrefix("API SetRecord {"), 2);
}

}  // namespace
}  // namespace sky
