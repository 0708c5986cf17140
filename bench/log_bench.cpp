// What a record server that answers 503 with a 1 MB body costs the frame that reads the
// answer: the record client logs the body twice, once as the answer and once after
// "API HttpError", into the log file of a real run. The target is under 0.2 ms for that
// frame ("error_frame_us"); "plain_frame_us" is a frame of the same game without it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "headless_game.h"
#include "helpers/temp_dir.h"
#include "online/api_service.h"
#include "platform/log.h"
#include "platform/node.h"
#include "scene/scenes.h"

namespace sky {
namespace {

using Clock = std::chrono::steady_clock;

class AnsweredTransfer final : public HttpTransfer {
 public:
  void Cancel() override {}
};

// Answers posts with an HTTP error status and a body, when told to.
class ErrorBodyClient final : public HttpClient {
 public:
  std::unique_ptr<HttpRequest> Post(const std::string&, std::string,
                                    const std::vector<HttpHeader>&) override {
    auto transfer = std::make_shared<AnsweredTransfer>();
    pending_.push_back(transfer);
    return std::make_unique<HttpRequest>(std::move(transfer));
  }
  // Answers at the next Poll() with `body`, handed over as a transfer hands over what it
  // received.
  void AnswerNext(std::string body) { body_ = std::move(body); }
  void Poll() override {
    if (body_.empty()) return;
    for (const auto& transfer : pending_) {
      transfer->Finish(
          {.networkError = false, .status = 503, .body = std::move(body_), .error = {}});
    }
    pending_.clear();
  }

 private:
  std::string body_;
  std::vector<std::shared_ptr<HttpTransfer>> pending_;
};

double Microseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::micro>(duration).count();
}

void BM_ErrorBodyFrame(benchmark::State& state) {
  const test::TempDir dir;
  FileLogSink file((dir.path() / "skylanes.log").string());
  Log::AddSink(&file);
  SeededRandom random(1);
  MemoryPreferenceStore prefs;
  ErrorBodyClient http;
  World world{Services{.random = &random, .prefs = &prefs, .http = &http}};
  RegisterScenes(world);
  world.LoadSceneNow(0);
  const auto frame = [&world] { world.Tick(bench::kFrameStep); };
  frame();
  APIService& api = world.Find("RecordService")->RequireComponent<APIService>();
  double error_frames = 0;
  double plain_frames = 0;
  for (auto _ : state) {
    api.SetRecord();
    frame();  // the post goes out
    auto start = Clock::now();
    frame();
    plain_frames += Microseconds(Clock::now() - start);
    http.AnswerNext(std::string(std::size_t{1} << 20, 'e'));
    start = Clock::now();
    frame();  // the answer comes in and is logged
    const double error_frame = Microseconds(Clock::now() - start);
    error_frames += error_frame;
    state.SetIterationTime(error_frame * 1e-6);
  }
  Log::RemoveSink(&file);
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["error_frame_us"] = error_frames / iterations;
  state.counters["plain_frame_us"] = plain_frames / iterations;
}
BENCHMARK(BM_ErrorBodyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
