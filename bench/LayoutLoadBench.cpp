// Loading the shipped layout files at start-up: reading and checking their form alone, and as
// the game loads them, with the check of what they name (templates, component types, calls).
#include "app/GameBoot.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/store/MemoryStore.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

template <class Load>
void RunLoads(benchmark::State& state, const Load& load) {
  engine::HeadlessDisplay display(540, 1170);
  engine::MemoryStore store;
  for (auto _ : state) {
    state.PauseTiming();
    BootOptions options;
    options.display = &display;
    options.store = &store;
    auto boot = std::make_unique<GameBoot>(options);
    state.ResumeTiming();
    if (!load(*boot)) {
      state.SkipWithError("the shipped layouts did not load");
      break;
    }
    state.PauseTiming();
    boot.reset();
    state.ResumeTiming();
  }
}

void BM_LayoutFilesRead(benchmark::State& state) {
  RunLoads(state, [](GameBoot& boot) {
    return boot.engine().resources().LoadFolder(boot.assetRoot() + "/layouts");
  });
}
BENCHMARK(BM_LayoutFilesRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LayoutFilesReadAndChecked(benchmark::State& state) {
  RunLoads(state, [](GameBoot& boot) { return boot.LoadLayouts(); });
}
BENCHMARK(BM_LayoutFilesReadAndChecked)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
