// The preference store's cost per frame: the engine commits at the end of every frame. After
// the first commits no commit takes heap memory, SQLite's own included.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "helpers/temp_dir.h"
#include "platform/sqlite/sqlite_preference_store.h"

namespace sky {
namespace {

// A frame that changes about as much as a busy frame of play does.
void BM_CommitFiveChangedKeys(benchmark::State& state) {
  test::TempDir dir;
  auto store = SqlitePreferenceStore::Open(dir.path() / "prefs.db");
  int64_t frame = 0;
  const auto commit = [&] {
    const auto value = static_cast<int32_t>(++frame);
    for (const char* key : {"ScoreLast", "ScoreRecord", "Level", "Coin", "TutoVars"}) {
      store->SetInt(key, value);
    }
    store->Commit();
  };
  for (int i = 0; i < 100; ++i) commit();
  const int64_t allocations = bench::AllocationCount();
  for (auto _ : state) commit();
  state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - allocations);
}
BENCHMARK(BM_CommitFiveChangedKeys);

// Most frames change nothing; their commit must cost next to nothing.
void BM_CommitNothingChanged(benchmark::State& state) {
  test::TempDir dir;
  auto store = SqlitePreferenceStore::Open(dir.path() / "prefs.db");
  const int64_t allocations = bench::AllocationCount();
  for (auto _ : state) store->Commit();
  state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - allocations);
}
BENCHMARK(BM_CommitNothingChanged);

}  // namespace
}  // namespace sky
