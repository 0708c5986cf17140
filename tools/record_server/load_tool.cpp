// skylanes_record_load: seeds a record server with N devices, then runs M concurrent
// clients posting and reading records over HTTPS on loopback, bounded in count and time,
// and prints the throughput and the p50/p99/max latency of each kind of request.
#include <arpa/inet.h>
#include <httplib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The defaults hold for each option left off the command line; port and caFile have none that
// works, so main makes both required.
struct LoadOptions {
  std::string host = "127.0.0.1";
  int port = 0;
  std::string caFile;
  int64_t devices = 10'000;
  int clients = 64;
  double seconds = 10;
  int64_t maxRequests = 1'000'000'000;
  // Compared with a draw from [0, 1), so 0 gives only posts and 1 only reads.
  double readShare = 0.5;
  bool seed = true;
};

// Latencies in microseconds, per kind of request.
struct Samples {
  // Holds successes only; a failed request adds to errors and leaves no latency here.
  std::vector<int64_t> posts;
  std::vector<int64_t> reads;
  int64_t errors = 0;

  void Add(const Samples& other) {
    posts.insert(posts.end(), other.posts.begin(), other.posts.end());
    reads.insert(reads.end(), other.reads.begin(), other.reads.end());
    errors += other.errors;
  }
};

bool IsLoopback(const std::string& host) {
  in_addr v4{};
  in6_addr v6{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::string DeviceName(int64_t index) { return "load-" + std::to_string(index); }

// Nothing is escaped, which holds because DeviceName yields only letters, a dash and digits.
// Body(7, 42) gives {"par1":"load-7","par2":"42"}, the record being a string too; without a record
// par2 is left out, which is the form Run sends to read.
std::string Body(int64_t device, std::optional<int32_t> record) {
  std::string body = R"({"par1":")" + DeviceName(device) + '"';
  if (record) body += R"(,"par2":")" + std::to_string(*record) + '"';
  return body + "}";
}

// One client: one keep-alive HTTPS connection, verified against the CA.
class Client {
 public:
  explicit Client(const LoadOptions& options) : http_(options.host, options.port) {
    http_.set_ca_cert_path(options.caFile.c_str());
    http_.enable_server_certificate_verification(true);
    http_.set_keep_alive(true);
    // As the game's curl does; else Nagle and delayed acknowledgements add 40 ms.
    http_.set_tcp_nodelay(true);
    // Without time limits a stalled server could hold a client, and with it JoinAll, for good.
    http_.set_connection_timeout(std::chrono::seconds(5));
    http_.set_read_timeout(std::chrono::seconds(5));
  }

  // The latency in microseconds, or -1 when the request failed.
  int64_t Post(const char* path, const std::string& body) {
    // The connection is opened by the first request, so that one sample also includes the TCP
    // connect and the TLS handshake.
    const auto start = Clock::now();
    const auto answer = http_.Post(path, body, "application/json");
    // Any status but 200 counts as a failure, so quick refusals don't flatter the latencies.
    if (!answer || answer->status != 200) return -1;
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
  }

 private:
  httplib::SSLClient http_;
};

// Each thread gets its own copy of `run`, but what the callable captured by reference is still the
// caller's. The caller must therefore join the threads before those locals go out of scope.
std::vector<std::thread> StartClients(int count, const std::function<void(int)>& run) {
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) threads.emplace_back(run, i);
  return threads;
}

void JoinAll(std::vector<std::thread>& threads) {
  for (auto& thread : threads) thread.join();
}

// Device i gets a record from a fixed random sequence, so seeding twice gives the same set.
void Seed(const LoadOptions& options) {
  std::atomic<int64_t> next = 0;
  std::atomic<int64_t> errors = 0;
  const auto start = Clock::now();
  auto threads = StartClients(options.clients, [&](int) {
    Client client(options);
    // The shared counter hands each device to exactly one thread. Every thread draws one number
    // past the end before it stops: with 3 devices and 2 clients the counter ends at 5.
    for (int64_t device = next++; device < options.devices; device = next++) {
      // The generator is seeded per device, not per thread, because which thread takes a device
      // changes from run to run.
      std::mt19937 random(static_cast<uint32_t>(device));
      const auto record = static_cast<int32_t>(random() % 1'000'000);
      if (client.Post("/api/setrecord", Body(device, record)) < 0) ++errors;
    }
  });
  JoinAll(threads);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("seeded %lld devices in %.1f s (%.0f posts/s), %lld errors\n",
              static_cast<long long>(options.devices), seconds,
              static_cast<double>(options.devices) / seconds, static_cast<long long>(errors));
}

// Sorts the caller's vector in place. The early return for no samples also keeps size() - 1 below
// from wrapping around.
void Report(const char* kind, std::vector<int64_t>& micros, double seconds) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  // Rounds down to an actual sample instead of interpolating: with 200 samples p50 is index 99,
  // p99 is index 197 (0.99 * 199 = 197.01) and 1.0 is the last, the maximum.
  const auto at = [&](double share) {
    const auto index = static_cast<size_t>(share * static_cast<double>(micros.size() - 1));
    return static_cast<double>(micros[index]) / 1000.0;
  };
  std::printf("%s: %zu (%.0f/s)  p50 %.2f ms  p99 %.2f ms  max %.2f ms\n", kind, micros.size(),
              static_cast<double>(micros.size()) / seconds, at(0.5), at(0.99), at(1.0));
}

void Run(const LoadOptions& options) {
  // Shared by all clients. It is signed because each client that finds it used up still decrements
  // it, taking it below zero.
  std::atomic<int64_t> budget = options.maxRequests;
  // One slot per client, sized before the threads start and never resized, so each thread can keep
  // a reference to its own and write without a lock. The slots are read only after the join.
  std::vector<Samples> samples(static_cast<size_t>(options.clients));
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(options.seconds));
  auto threads = StartClients(options.clients, [&](int index) {
    Client client(options);
    Samples& mine = samples[static_cast<size_t>(index)];
    // A seed per client makes its choices repeatable while keeping the clients from all sending
    // the same sequence.
    std::mt19937_64 random(static_cast<uint64_t>(index) + 1);
    // The upper bound is inclusive, hence the - 1; the max keeps the range valid even for zero
    // devices.
    std::uniform_int_distribution<int64_t> device(0, std::max<int64_t>(options.devices, 1) - 1);
    std::uniform_real_distribution<double> share(0, 1);
    // The clock is tested first, so a client that is out of time takes nothing from the budget. A
    // request begun just before the end still runs to completion.
    while (Clock::now() < end && budget-- > 0) {
      const bool read = share(random) < options.readShare;
      const auto record = static_cast<int32_t>(random() % 1'000'000);
      const int64_t micros = read ? client.Post("/api/getrecord", Body(device(random), {}))
                                  : client.Post("/api/setrecord", Body(device(random), record));
      if (micros < 0) {
        ++mine.errors;
      } else {
        (read ? mine.reads : mine.posts).push_back(micros);
      }
    }
  });
  JoinAll(threads);
  // Measured, not taken from the options: the budget may end the run early, and the last requests
  // may end it late.
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  Samples all;
  for (const Samples& client : samples) all.Add(client);
  // Failures are left out, so the printed rate is that of successful requests.
  const size_t total = all.posts.size() + all.reads.size();
  std::printf("run: %d clients, %.1f s, %zu requests (%.0f/s), %lld errors\n", options.clients,
              seconds, total, static_cast<double>(total) / seconds,
              static_cast<long long>(all.errors));
  Report("setrecord", all.posts, seconds);
  Report("getrecord (rank)", all.reads, seconds);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Load for the Sky Lanes record server, over HTTPS on loopback"};
  LoadOptions options;
  bool noSeed = false;
  app.add_option("--host", options.host, "The server's loopback address");
  app.add_option("--port", options.port, "The server's HTTPS port")
      ->required()
      ->check(CLI::Range(1, 65535));
  app.add_option("--ca-file", options.caFile, "The CA that signed the server's certificate")
      ->required()
      ->check(CLI::ExistingFile);
  app.add_option("--devices", options.devices, "Devices to seed and to use")
      ->check(CLI::Range(int64_t{1}, int64_t{10'000'000}));
  app.add_option("--clients", options.clients, "Concurrent clients")->check(CLI::Range(1, 1024));
  app.add_option("--seconds", options.seconds, "How long the run lasts at most")
      ->check(CLI::Range(0.1, 600.0));
  app.add_option("--requests", options.maxRequests, "How many requests the run makes at most")
      ->check(CLI::Range(int64_t{1}, int64_t{1'000'000'000}));
  app.add_option("--read-share", options.readShare, "Share of the requests that read a rank")
      ->check(CLI::Range(0.0, 1.0));
  app.add_flag("--no-seed", noSeed, "The devices are there already");
  CLI11_PARSE(app, argc, argv);
  // Checked before the first connection, so a refused host receives no traffic at all.
  if (!IsLoopback(options.host)) {
    std::cerr << "skylanes_record_load: only loopback addresses are loaded\n";
    return 2;
  }
  if (!noSeed) Seed(options);
  Run(options);
  return 0;
}
