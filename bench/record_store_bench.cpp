// The record store's cost per request at 10,000 and 1,000,000 devices on SQLite: the rank
// comes from the order-statistic index, so reading one should cost about the same at both.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <random>
#include <string>

#include "helpers/temp_dir.h"
#include "record_server/record_store.h"

namespace sky {
namespace {

std::string Device(int64_t index) { return "bench-" + std::to_string(index); }

// A records file with `devices` devices, made once per size and kept for the whole run.
const std::string& SeededDatabase(int64_t devices) {
  static test::TempDir folder;
  static std::map<int64_t, std::string> made;
  auto [entry, added] = made.try_emplace(devices);
  if (!added) return entry->second;
  entry->second = (folder.path() / ("records-" + std::to_string(devices) + ".db")).string();
  OpenRecordDatabase(entry->second, 1);  // the schema
  sqlite3* db = nullptr;
  sqlite3_open(entry->second.c_str(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO users (DeviceId, Record) VALUES (?1, ?2)", -1, &insert,
                     nullptr);
  std::mt19937 random(1);
  for (int64_t i = 0; i < devices; ++i) {
    const std::string device = Device(i);
    sqlite3_bind_text(insert, 1, device.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 2, random() % 1'000'000);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return entry->second;
}

void BM_RecordStore(benchmark::State& state, bool post) {
  const int64_t devices = state.range(0);
  RecordStore store(OpenRecordDatabase(SeededDatabase(devices), 1));
  std::mt19937_64 random(2);
  std::uniform_int_distribution<int64_t> device(0, devices - 1);
  for (auto _ : state) {
    const std::string id = Device(device(random));
    const RecordStanding standing =
        post ? store.SetRecord(id, static_cast<int32_t>(random() % 1'000'000))
             : store.GetRecord(id);
    benchmark::DoNotOptimize(standing.rank);
  }
}
BENCHMARK_CAPTURE(BM_RecordStore, GetRecord, false)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RecordStore, SetRecord, true)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
