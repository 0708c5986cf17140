// How long a well-behaved client waits for the record server while 200 slow clients hold
// connections open mid-request (over TLS: half a request head each, then nothing). The
// target is under 100 ms; "worst_us" is the worst probe seen.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "helpers/local_https_record_server.h"
#include "helpers/raw_connection.h"

namespace sky {
namespace {

using Clock = std::chrono::steady_clock;

void BM_ProbeBesideSlowClients(benchmark::State& state) {
  const test::LocalHttpsRecordServer server;
  std::vector<std::unique_ptr<test::RawConnection>> slow;
  for (int64_t i = 0; i < state.range(0); ++i) {
    slow.push_back(std::make_unique<test::RawConnection>(server.Port()));
    // The first bytes of a TLS handshake: the server waits for the rest.
    slow.back()->Send(std::string("\x16\x03\x01\x00\xc8\x01", 6));
  }
  double worst = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    // A new connection and handshake each time, as a player's game makes.
    httplib::SSLClient client("127.0.0.1", server.Port());
    client.set_ca_cert_path(server.Certificates().caCertificate.c_str());
    client.enable_server_certificate_verification(true);
    // As curl in the game does; else Nagle and delayed acknowledgements add 40 ms.
    client.set_tcp_nodelay(true);
    const auto answer = client.Post("/api/user/test-connection", "{}", "application/json");
    if (!answer || answer->status != 200) {
      state.SkipWithError("the probe was not answered");
      break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["worst_us"] = worst * 1e6;
}
BENCHMARK(BM_ProbeBesideSlowClients)
    ->Arg(0)
    ->Arg(200)
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
