// Cost of one durable store write and one read: the "_gold" decimal text upsert that every
// gold change makes, and reading it back; and one player action of four writes, committed one
// by one or as one transaction.
#include "core/StoredKeys.h"
#include "engine/store/SqliteStore.h"

#include "tests/engine/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// A fresh store in `dir`; nullptr, with the benchmark skipped, when none opens.
std::unique_ptr<engine::SqliteStore> OpenStore(const TempDir& dir, benchmark::State& state) {
  auto store = engine::SqliteStore::Open(dir.File("save.db"));
  if (!store) state.SkipWithError("cannot open the store");
  return store;
}

void BM_SqliteStoreWriteGold(benchmark::State& state) {
  TempDir dir;
  auto store = OpenStore(dir, state);
  if (!store) return;
  int64_t gold = 1'000'000'000;
  for (auto _ : state) store->SetString(StoredKey::gold, std::to_string(++gold));
}
BENCHMARK(BM_SqliteStoreWriteGold)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_SqliteStoreReadGold(benchmark::State& state) {
  TempDir dir;
  auto store = OpenStore(dir, state);
  if (!store) return;
  store->SetString(StoredKey::gold, "1234567890123");
  for (int i = 0; i < 200; ++i) store->SetInt(StoredKey::Slot(i), i % 30);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString(StoredKey::gold, "0"));
}
BENCHMARK(BM_SqliteStoreReadGold)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// A purchase as the garage stores it: the gold, the slot, the shop's count and the buy counter.
void WritePurchase(engine::KeyValueStore& store, int64_t gold, int32_t count) {
  store.SetString(StoredKey::gold, std::to_string(gold));
  store.SetInt(StoredKey::Slot(3), 1 + count % 2);
  store.SetString(StoredKey::goldBuyCount, "1," + std::to_string(count));
  store.SetInt(StoredKey::Buy(1), count);
}

void BM_SqliteStoreActionSeparateCommits(benchmark::State& state) {
  TempDir dir;
  auto store = OpenStore(dir, state);
  if (!store) return;
  int32_t count = 0;
  for (auto _ : state) {
    ++count;
    WritePurchase(*store, 1'000'000'000 - count, count);
  }
}
BENCHMARK(BM_SqliteStoreActionSeparateCommits)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_SqliteStoreActionOneTransaction(benchmark::State& state) {
  TempDir dir;
  auto store = OpenStore(dir, state);
  if (!store) return;
  int32_t count = 0;
  for (auto _ : state) {
    ++count;
    const engine::StoreTransaction action(*store);
    WritePurchase(*store, 1'000'000'000 - count, count);
  }
}
BENCHMARK(BM_SqliteStoreActionOneTransaction)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
