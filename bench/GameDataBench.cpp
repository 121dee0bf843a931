// One change of the gold balance as the garage makes it on every payout: the durable store
// write of "_gold" and the updateResouce raise to the main screen's kept handler.
#include "bench/AllocCounter.h"
#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// Stands in for the main screen's redraw.
struct Redraw {
  int64_t seen = 0;
  void updateResouce(const EventArgs&) { seen = GameData::instance().gold(); }
};

void BM_GoldSetter(benchmark::State& state) {
  TempDir dir;
  auto store = engine::SqliteStore::Open(dir.File("save.db"));
  if (!store) {
    state.SkipWithError("cannot open the store");
    return;
  }
  SaveManager::Attach(store.get());
  engine::HeadlessDisplay display(540, 1170);
  engine::Engine engine(display, ".");
  GameControl* control = nullptr;
  {
    engine::Scene::BuildScope scope(engine.scene());
    engine::GameObject& object = engine.scene().CreateObject("GameControl");
    engine.scene().CreateObject("Models", &object);
    control = &object.AddComponent<GameControl>();
  }
  Redraw redraw;
  control->AddEvent(IEventType::updateResouce, eventHandlerObj::Bind<&Redraw::updateResouce>(&redraw), true);
  GameData& data = GameData::instance();
  int64_t gold = 1'000'000'000;
  data.setGold(gold);

  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    data.setGold(++gold);
    allocations += scope.Count();
  }
  benchmark::DoNotOptimize(redraw.seen);
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);

  GameData::ResetInstance();
  EventDispatcher::ResetPools();
  SaveManager::Attach(nullptr);
}
BENCHMARK(BM_GoldSetter)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
