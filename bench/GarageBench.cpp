// One garage frame with a full yard of twelve producing cars, headless at 540 × 1170: the logic
// alone (slots, tweens, timers, labels; goal under 0.1 ms and no heap allocation once warm), and
// the logic with drawing (the turning car model and every widget), its drawing's p50 and p99 and
// their ratio to clearing and presenting an empty frame (goal: p50 4 ms, p99 6 ms, 10x).
#include "app/GameBoot.h"
#include "art/GameArt.h"
#include "bench/AllocCounter.h"
#include "bench/FrameFloor.h"
#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/WorldLayer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiRoot.h"
#include "garage/MainPanel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 1170;
constexpr float kFrame = 1.0f / 60.0f;

// The shipped layouts and tables with the garage open on twelve level-5 cars.
struct GarageScene {
  engine::HeadlessDisplay display{kWidth, kHeight};
  engine::MemoryStore store;
  GameBoot boot{[this] {
    BootOptions options;
    options.display = &display;
    options.store = &store;
    return options;
  }()};
  engine::Engine& engine = boot.engine();
  std::unique_ptr<engine::Graphics> graphics;
  engine::WorldLayer world;
  engine::SpriteAtlas atlas;

  explicit GarageScene(bool drawing) {
    engine::SetLogToStderr(false);
    boot.LoadLayouts();
    boot.RunUntilLoaded(boot.CreateController());

    if (drawing) {
      graphics = std::make_unique<engine::Graphics>(engine::Renderer::CreateOffscreen(kWidth, kHeight));
      PrepareGameArt(graphics->renderer(), atlas, {static_cast<int>(GameData::shopData.size()), {}, {}});
      graphics->AddLayer(&world);
      engine.AddSystem(graphics.get());
    } else {
      PrepareGameMeshes(static_cast<int>(GameData::shopData.size()));
    }

    SaveManager::Save(StoredKey::firstOpen, int32_t{1});
    for (int i = 0; i < 12; ++i) SaveManager::Save(StoredKey::Slot(i), int32_t{5});
    SaveManager::Save(StoredKey::maxCarLevel, int32_t{5});
    SaveManager::Save(StoredKey::selectCar, int32_t{5});
    // The scene file's screens but the race screen.
    engine::GameObject& ui = *boot.CreateUi(&atlas, {"GamePanel"}).root;
    if (graphics) graphics->AddLayer(ui.GetComponent<engine::UiRoot>());
    engine.Frame(kFrame);
    MainPanel::instance()->ButtonOpen();
  }

  ~GarageScene() {
    if (graphics) engine.RemoveSystem(graphics.get());
  }
};

void RunGarage(benchmark::State& state, bool drawing, bool boost = false, bool airDrop = false) {
  GarageScene scene(drawing);
  // A boost that outlasts the run: doubled income, halved intervals, the countdown each second.
  if (boost) GameData::instance().setGetGoldSpeedModulus(1000000);
  // The air drop out over the yard, falling and then swaying, for the whole run.
  MainPanel& garage = *MainPanel::instance();
  if (airDrop) garage.AirdropTimer = kFrame;
  // Warm up over several payouts of every car: buffers, text textures, timers.
  for (int i = 0; i < 600; ++i) {
    scene.engine.Frame(kFrame);
    if (airDrop && garage.airdrop) garage.AirdropHideTimer = 1e9f;
  }
  uint64_t allocations = 0;
  const int64_t goldBefore = GameData::instance().gold();
  bench::DrawTimes draws;
  for (auto _ : state) {
    bench::AllocationScope scope;
    scene.engine.Frame(kFrame);
    allocations += scope.Count();
    if (drawing) draws.Add(*scene.graphics);
  }
  if (drawing) draws.Report(state, kWidth, kHeight);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  // What the yard earned per second of game time, to show it was producing all along (the
  // drawing run is too short for that: its cars all pay together every 2.45 s).
  if (!drawing) {
    const double seconds = static_cast<double>(state.iterations()) * kFrame;
    state.counters["gold/s"] = static_cast<double>(GameData::instance().gold() - goldBefore) / seconds;
  }
}

void BM_GarageFrameLogic(benchmark::State& state) { RunGarage(state, false); }
BENCHMARK(BM_GarageFrameLogic)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_GarageFrameLogicBoosted(benchmark::State& state) { RunGarage(state, false, true); }
BENCHMARK(BM_GarageFrameLogicBoosted)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_GarageFrameLogicAirDrop(benchmark::State& state) { RunGarage(state, false, false, true); }
BENCHMARK(BM_GarageFrameLogicAirDrop)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_GarageFrameWithDrawing(benchmark::State& state) { RunGarage(state, true); }
BENCHMARK(BM_GarageFrameWithDrawing)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
