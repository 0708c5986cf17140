// The preference store's cost per frame: the engine commits at the end of every frame.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "../tests/helpers/temp_dir.h"
#include "platform/sqlite/sqlite_preference_store.h"

namespace sky {
namespace {

// A frame that changes about as much as a busy frame of play does.
void BM_CommitFiveChangedKeys(benchmark::State& state) {
  test::TempDir dir;
  auto store = SqlitePreferenceStore::Open(dir.path() / "prefs.db");
  int64_t frame = 0;
  for (auto _ : state) {
    const auto value = static_cast<int32_t>(++frame);
    for (const char* key : {"ScoreLast", "ScoreRecord", "Level", "Coin", "TutoVars"}) {
      store->SetInt(key, value);
    }
    store->Commit();
  }
}
BENCHMARK(BM_CommitFiveChangedKeys);

// Most frames change nothing; their commit must cost next to nothing.
void BM_CommitNothingChanged(benchmark::State& state) {
  test::TempDir dir;
  auto store = SqlitePreferenceStore::Open(dir.path() / "prefs.db");
  for (auto _ : state) store->Commit();
}
BENCHMARK(BM_CommitNothingChanged);

}  // namespace
}  // namespace sky
