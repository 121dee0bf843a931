// The busiest race frame of the shipped levels, headless at 540 × 1170: the logic with physics
// (goal under 1 ms and no heap allocation once warm), and the same frame drawn. "Busiest" is
// worked out from the loaded Level table: of every level's roads, the road and car position
// with the most crossroads inside the visibility window, ties going to more traffic.
#include "app/GameBoot.h"
#include "art/GameArt.h"
#include "bench/AllocCounter.h"
#include "bench/FrameFloor.h"
#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Display.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/WorldLayer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiRoot.h"
#include "garage/MainPanel.h"
#include "race/CameraControl.h"
#include "race/Car.h"
#include "race/Cross.h"
#include "race/CrossData.h"
#include "race/GamePanel.h"
#include "race/NPC.h"
#include "services/VideoPanel.h"
#include "services/VideoPanelLayer.h"

#include <benchmark/benchmark.h>
#include <bullet/LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 1170;
constexpr float kFrame = 1.0f / 60.0f;
// Roads tried per level: each seed draws its own counts and groups where a row offers a choice.
constexpr uint32_t kRoadsPerLevel = 8;
// Car positions are tried this far apart, from the start line to the gate.
constexpr float kCarStart = 5.0f;
constexpr float kScanStep = 0.05f;
// Lanes run 0.35 either side of a crossroad's centre and traffic honks (and may show a bubble)
// within 1 unit of the car: this far from every centre no traffic ever comes near the car.
constexpr float kClearance = 1.6f;

// Bullet takes its memory through its own allocator, not operator new; count that as well.
std::atomic<uint64_t> g_physicsAllocations{0};
void* CountedPhysicsAlloc(size_t size) {
  g_physicsAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void PhysicsFree(void* p) { std::free(p); }
// Both hooks are plain malloc and free, so memory Bullet took before this runs is freed alike.
[[maybe_unused]] const bool g_physicsCounted = [] {
  btAlignedAllocSetCustom(&CountedPhysicsAlloc, &PhysicsFree);
  return true;
}();

// Traffic cars a crossroad of this CarGroup row runs: two per present pair.
int TrafficOf(int groupId) {
  const Row& group = GameData::crossData.at(groupId);
  int cars = 0;
  for (size_t column : CarGroupCol::pairCars) cars += FieldInt(group, column) != 0 ? 2 : 0;
  return cars;
}

struct BusiestFrame {
  int level = 0;
  uint32_t seed = 0;
  float carZ = 0.0f;
  int crossroads = 0;
  int traffic = 0;
};

// The shipped layouts and tables: the controller, the "Race" objects and the screens, the
// garage open on one car. The race starts through the garage's start button on the road of the
// busiest frame, with the car put where that frame is.
class RaceScene {
 public:
  // `onlyLevel` 0: the busiest frame of every level; otherwise of that level's roads.
  explicit RaceScene(bool drawing, int onlyLevel = 0) {
    engine::SetLogToStderr(false);
    boot_.LoadLayouts();
    control_ = &boot_.CreateController();
    boot_.RunUntilLoaded(*control_);

    if (drawing) {
      graphics_ = std::make_unique<engine::Graphics>(engine::Renderer::CreateOffscreen(kWidth, kHeight));
      PrepareGameArt(graphics_->renderer(), atlas_, {static_cast<int>(GameData::shopData.size()), {}, {}});
      graphics_->AddLayer(&world_);
      engine_.AddSystem(graphics_.get());
    } else {
      PrepareGameMeshes(static_cast<int>(GameData::shopData.size()));
    }

    SaveManager::Save(StoredKey::firstOpen, int32_t{1});
    SaveManager::Save(StoredKey::Slot(0), int32_t{1});
    SaveManager::Save(StoredKey::maxCarLevel, int32_t{1});
    SaveManager::Save(StoredKey::selectCar, int32_t{1});
    car_ = boot_.BuildRace(*control_)->Find("Car")->GetComponent<Car>();
    engine::GameObject& ui = *boot_.CreateUi(&atlas_).root;
    if (graphics_) graphics_->AddLayer(ui.GetComponent<engine::UiRoot>());
    engine_.Frame(kFrame);
    MainPanel* garage = MainPanel::instance();
    if (!garage) return;
    garage->ButtonOpen();
    engine_.Frame(kFrame);

    // The search builds hundreds of roads; the benchmarks and every run share its answers.
    static std::map<int, BusiestFrame> found;
    if (!found.contains(onlyLevel)) found[onlyLevel] = FindBusiest(onlyLevel);
    busiest_ = found[onlyLevel];
    // The start button builds the road from the same draws the search made for it.
    random_ = engine::MersenneRandom(busiest_.seed);
    GameData::instance().setLevel(busiest_.level);
    garage->StartGame();
    PlaceCar(busiest_.carZ);
    CameraControl::instance->transform().SetPosition(car_->transform().position());
  }

  ~RaceScene() {
    if (graphics_) engine_.RemoveSystem(graphics_.get());
  }

  engine::Engine& engine() { return engine_; }
  const engine::Graphics& graphics() const { return *graphics_; }
  engine::Graphics& graphics() { return *graphics_; }
  Car& car() { return *car_; }
  const BusiestFrame& busiest() const { return busiest_; }

  // The race screen's start, then the pointer holds the brake, so the car stands where it was
  // put. A driving car would carry the window on at 9 units a second, rebuilding a crossroad
  // every eight frames, and run into the crossing traffic within a couple of seconds; standing
  // still it runs its real frame step every frame while the window keeps the same busiest set.
  bool StartRace() {
    GamePanel* panel = GamePanel::instance();
    if (!busiest_.crossroads || !panel || !panel->gameObject().activeSelf()) return false;
    panel->StartGame();
    engine_.input().PointerDown({kWidth * 0.5f, kHeight * 0.5f});
    return car_->status == Car::kRacing;
  }

  int ShownCrossroads() const {
    return static_cast<int>(std::count_if(control_->crossPoints.begin(), control_->crossPoints.end(),
                                          [](const CrossData& c) { return c.shown(); }));
  }

  // Every traffic car of the crossroads that stand now.
  std::vector<const NPC*> Traffic() const {
    std::vector<const NPC*> cars;
    for (const CrossData& record : control_->crossPoints) {
      if (!record.shown()) continue;
      for (engine::GameObject* npc : record.crossTrans->GetComponent<Cross>()->npcs) {
        cars.push_back(npc->GetComponent<NPC>());
      }
    }
    return cars;
  }

 private:
  void PlaceCar(float z) { car_->transform().SetPosition({0, 0, z}); }

  // Every level's roads against every car position clear of traffic, counted by the window
  // rule of the controller's visibility pass; the real pass is checked against it later.
  BusiestFrame FindBusiest(int onlyLevel) {
    std::vector<int> levels;
    for (const auto& [level, rows] : GameData::levelData) {
      if (onlyLevel == 0 || level == onlyLevel) levels.push_back(level);
    }
    std::sort(levels.begin(), levels.end());
    BusiestFrame best;
    std::vector<int> traffic;
    for (int level : levels) {
      for (uint32_t seed = 1; seed <= kRoadsPerLevel; ++seed) {
        random_ = engine::MersenneRandom(seed);
        GameData::instance().setLevel(level);
        control_->Init();
        const auto& road = control_->crossPoints;
        traffic.clear();
        for (const CrossData& record : road) traffic.push_back(TrafficOf(record.groupId));
        const float gateZ = control_->menObj->transform().position().z;
        for (int step = 0; kCarStart + static_cast<float>(step) * kScanStep < gateZ; ++step) {
          const float z = kCarStart + static_cast<float>(step) * kScanStep;
          const bool clear = std::none_of(road.begin(), road.end(), [z](const CrossData& record) {
            return std::abs(record.point.z - z) < kClearance;
          });
          if (!clear) continue;
          PlaceCar(z);
          const float c = control_->GetEndDistance();
          int crossroads = 0;
          int cars = 0;
          for (size_t i = 0; i < road.size(); ++i) {
            const float ahead = c - road[i].endDistance;
            if (ahead >= 0 ? ahead > 30.0f : -ahead >= 15.0f) continue;
            ++crossroads;
            cars += traffic[i];
          }
          if (crossroads > best.crossroads || (crossroads == best.crossroads && cars > best.traffic)) {
            best = {level, seed, z, crossroads, cars};
          }
        }
      }
    }
    return best;
  }

  engine::HeadlessDisplay display_{kWidth, kHeight};
  engine::MemoryStore store_;
  engine::MersenneRandom random_{1};
  GameBoot boot_{[this] {
    BootOptions options;
    options.display = &display_;
    options.store = &store_;
    options.random = &random_;
    options.physics = true;
    return options;
  }()};
  engine::Engine& engine_ = boot_.engine();
  std::unique_ptr<engine::Graphics> graphics_;
  engine::WorldLayer world_;
  engine::SpriteAtlas atlas_;
  GameControl* control_ = nullptr;
  Car* car_ = nullptr;
  BusiestFrame busiest_;
};

int Driving(const std::vector<const NPC*>& traffic) {
  return static_cast<int>(
      std::count_if(traffic.begin(), traffic.end(), [](const NPC* n) { return n->status == NPC::kDriving; }));
}

// What the race screen shows while the frame is measured.
enum class RaceScreen { Driving, WinPanel, FailPanel, Video };

// `onlyLevel` 0: the busiest frame of every level; otherwise of that level's roads.
void RunRace(benchmark::State& state, bool drawing, RaceScreen screen = RaceScreen::Driving,
             int onlyLevel = 0) {
  RaceScene scene(drawing, onlyLevel);
  engine::Engine& engine = scene.engine();
  const BusiestFrame& busiest = scene.busiest();
  if (!scene.StartRace()) {
    state.SkipWithError("the race did not start");
    return;
  }
  // The model's settling second, while the window's crossroads stand and their traffic sets off.
  for (int i = 0; i < 70; ++i) engine.Frame(kFrame);
  const std::vector<const NPC*> traffic = scene.Traffic();
  if (scene.ShownCrossroads() != busiest.crossroads || static_cast<int>(traffic.size()) != busiest.traffic) {
    state.SkipWithError("the race shows another road or window than the search found");
    return;
  }
  // Until every traffic car has driven at least once (the last ones wait out a whole pass of
  // the lane ahead of them), then on until the pool, timer and physics lists stop growing.
  std::unordered_set<const NPC*> started;
  for (int i = 0; i < 60 * 30 && started.size() < traffic.size(); ++i) {
    engine.Frame(kFrame);
    for (const NPC* npc : traffic) {
      if (npc->status == NPC::kDriving) started.insert(npc);
    }
  }
  if (started.size() < traffic.size()) {
    state.SkipWithError("some traffic never started");
    return;
  }
  constexpr int kSettleFrames = 600;
  int driving = 0;
  for (int i = 0; i < kSettleFrames; ++i) {
    engine.Frame(kFrame);
    driving += Driving(traffic);
  }

  if (screen != RaceScreen::Driving) {
    // The end of the race as the game shows it, over the same road; its panel's entrance settles.
    if (GamePanel* panel = GamePanel::instance())
      panel->GameEnd(screen == RaceScreen::WinPanel, busiest.level);
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
  }
  // The stand-in video a revive asks for, over the fail panel; shown again whenever it ends, so
  // every measured frame has it.
  VideoPanel video;
  VideoPanelLayer videoLayer(video);
  const bool withVideo = screen == RaceScreen::Video && drawing;
  if (withVideo) {
    engine.AddSystem(&video);
    scene.graphics().AddLayer(&videoLayer);
    video.Show("bench", {});
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
  }

  uint64_t allocations = 0;
  const uint64_t physicsBefore = g_physicsAllocations.load(std::memory_order_relaxed);
  bench::DrawTimes draws;
  for (auto _ : state) {
    if (withVideo && !video.showing()) video.Show("bench", {});
    bench::AllocationScope scope;
    engine.Frame(kFrame);
    allocations += scope.Count();
    if (drawing) draws.Add(scene.graphics());
  }
  if (withVideo) {
    scene.graphics().RemoveLayer(&videoLayer);
    engine.RemoveSystem(&video);
  }
  const uint64_t physicsAllocations = g_physicsAllocations.load(std::memory_order_relaxed) - physicsBefore;
  if (drawing) draws.Report(state, kWidth, kHeight);
  if (screen == RaceScreen::Driving &&
      (scene.car().status != Car::kRacing || scene.ShownCrossroads() != busiest.crossroads)) {
    state.SkipWithError("the car crashed or the window moved");
    return;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["bullet allocs/frame"] =
      benchmark::Counter(static_cast<double>(physicsAllocations), benchmark::Counter::kAvgIterations);
  // The frame's time shared out over the traffic cars it runs: flat when nothing costs more per
  // car as the levels grow.
  state.counters["time/car"] =
      benchmark::Counter(static_cast<double>(busiest.traffic) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["crossroads"] = busiest.crossroads;
  state.counters["traffic"] = busiest.traffic;
  // Cars on their way across at an average moment; the others wait at a lane start.
  state.counters["driving"] = static_cast<double>(driving) / kSettleFrames;
  char label[64];
  std::snprintf(label, sizeof label, "level %d, road %u, car z %.2f", busiest.level, busiest.seed,
                busiest.carZ);
  state.SetLabel(label);
}

void BM_RaceFrameLogic(benchmark::State& state) { RunRace(state, false); }
BENCHMARK(BM_RaceFrameLogic)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The busiest frame of one level's roads: the first, and the last of the Level table.
void BM_RaceFrameLogicAtLevel(benchmark::State& state) {
  RunRace(state, false, RaceScreen::Driving, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RaceFrameLogicAtLevel)
    ->Arg(1)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RaceFrameWithDrawing(benchmark::State& state) { RunRace(state, true); }
BENCHMARK(BM_RaceFrameWithDrawing)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame under the win and the fail panel (goal: p50 4 ms, p99 6 ms).
void BM_RaceFrameWinPanel(benchmark::State& state) { RunRace(state, true, RaceScreen::WinPanel); }
BENCHMARK(BM_RaceFrameWinPanel)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_RaceFrameFailPanel(benchmark::State& state) { RunRace(state, true, RaceScreen::FailPanel); }
BENCHMARK(BM_RaceFrameFailPanel)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The stand-in video over the fail panel, as after a revive (same goal).
void BM_RaceFrameStandInVideo(benchmark::State& state) { RunRace(state, true, RaceScreen::Video); }
BENCHMARK(BM_RaceFrameStandInVideo)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
