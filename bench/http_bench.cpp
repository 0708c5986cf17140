// Main-thread time the HTTP client costs per frame while a TLS request is in flight, from
// the frame that posts it, through the handshake, to the frame that sees it done. The
// target is under 0.1 ms in every frame; "worst_frame_us" is the worst frame seen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "helpers/local_https_record_server.h"
#include "online/request_model.h"
#include "platform/curl/curl_http_client.h"

namespace sky {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

void BM_TlsRequestFrames(benchmark::State& state) {
  const test::LocalHttpsRecordServer server;
  const std::string url = server.BaseUrl() + "api/setrecord";
  RequestModel request;
  request.par1 = "bench-device";
  request.par2 = "1234";
  const std::string body = request.ToRequestText();
  const std::vector<HttpHeader> headers{{"Content-Type", "application/json"}};
  // The rest of a frame, short so that many frames fall inside the handshake.
  const auto frameRest = std::chrono::microseconds(state.range(0));

  double worstFrame = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    // A new client each time: a new connection, a full handshake and the trusted
    // certificates loaded again, the worst case the game meets.
    auto client = std::make_unique<CurlHttpClient>(server.Certificates().caCertificate.string());
    double mainThread = 0;
    auto start = Clock::now();
    std::unique_ptr<HttpRequest> pending = client->Post(url, body, headers);
    client->Poll();
    for (;;) {
      const double frame = Seconds(Clock::now() - start);
      mainThread += frame;
      worstFrame = std::max(worstFrame, frame);
      ++frames;
      if (pending->IsDone()) break;
      std::this_thread::sleep_for(frameRest);
      start = Clock::now();
      client->Poll();
    }
    if (pending->IsNetworkError() || pending->IsHttpError()) {
      state.SkipWithError(pending->ErrorMessage().c_str());
      break;
    }
    start = Clock::now();
    pending.reset();
    mainThread += Seconds(Clock::now() - start);
    state.SetIterationTime(mainThread);
  }
  state.counters["worst_frame_us"] = worstFrame * 1e6;
  state.counters["frames_per_request"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
// Each iteration is a whole request of tens of milliseconds, so the count is fixed.
BENCHMARK(BM_TlsRequestFrames)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
