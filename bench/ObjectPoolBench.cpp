// Handing out and recycling pooled objects, as the road does all race long.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "core/ObjectPool.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

void BM_ObjectPoolGetAndRecycle(benchmark::State& state) {
  engine::HeadlessDisplay display(540, 1170);
  engine::Engine engine(display, ".");
  engine.resources().AddTemplate("Cross",
                                 nlohmann::json::parse(R"({"children": [{"name": "A"}, {"name": "B"}]})"));
  ObjectPool& pool = ObjectPool::GetInstance();
  // Warm up: a handful of crossroads in circulation, as in a race.
  std::vector<engine::GameObject*> live;
  for (int i = 0; i < 8; ++i) live.push_back(pool.GetObj("Cross"));
  for (auto* o : live) pool.RecycleObj(o);

  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    engine::GameObject* a = pool.GetObj("Cross");
    engine::GameObject* b = pool.GetObj("Cross");
    pool.RecycleObj(a);
    pool.RecycleObj(b);
    allocations += scope.Count();
    benchmark::DoNotOptimize(a);
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  ObjectPool::ResetInstance();
}
BENCHMARK(BM_ObjectPoolGetAndRecycle);

}  // namespace
