// Cost of one durable store write and one read: the "_gold" decimal text upsert that every
// gold change makes, and reading it back.
#include "engine/SqliteStore.h"

#include "tests/engine/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

void BM_SqliteStoreWriteGold(benchmark::State& state) {
  TempDir dir;
  auto store = engine::SqliteStore::Open(dir.File("save.db"));
  if (!store) {
    state.SkipWithError("cannot open the store");
    return;
  }
  int64_t gold = 1'000'000'000;
  for (auto _ : state) store->SetString("_gold", std::to_string(++gold));
}
BENCHMARK(BM_SqliteStoreWriteGold)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_SqliteStoreReadGold(benchmark::State& state) {
  TempDir dir;
  auto store = engine::SqliteStore::Open(dir.File("save.db"));
  if (!store) {
    state.SkipWithError("cannot open the store");
    return;
  }
  store->SetString("_gold", "1234567890123");
  for (int i = 0; i < 200; ++i) store->SetInt("UICarPosition_" + std::to_string(i), i % 30);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString("_gold", "0"));
}
BENCHMARK(BM_SqliteStoreReadGold)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
