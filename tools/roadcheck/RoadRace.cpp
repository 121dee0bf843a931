/*
 * Plays a single race in a freshly booted headless game and measures it frame by frame. DriveRace
 * boots the game, loads layouts and then tables, prepares the save and the garage, and presses
 * start; a loop then asks the chosen driver for a brake decision, turns it into pointer events and
 * runs one engine frame. After that frame ClosestTraffic measures the gap and WarningWatch records
 * the warnings, which a crash later looks up. A revived race goes through the same loop a second
 * time, adding to the same result and the same clock.
 */
#include "tools/roadcheck/RoadRace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "app/GameBoot.h"
#include "art/GameArt.h"
#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "data/GameData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/store/MemoryStore.h"
#include "garage/MainPanel.h"
#include "race/Car.h"
#include "race/Cross.h"
#include "race/CrossData.h"
#include "race/EdgeMarkers.h"
#include "race/Footprint.h"
#include "race/GamePanel.h"
#include "race/NPC.h"
#include "tools/roadcheck/Planner.h"

namespace roadcheck {

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 1170;
constexpr float kFrame = 1.0f / 60.0f;
// Half a second of game time at 60 frames a second; these frames run outside the race loop, so
// they do not count in the race's seconds.
constexpr int kLookFrames = 30;
// Where the driver's finger holds the brake: the open road, clear of the race screen's buttons.
constexpr engine::Vec2 kFinger{kWidth * 0.5f, kHeight * 0.55f};

// The closest any driving traffic car's body is to the car's now.
float ClosestTraffic(const Car& car, const GameControl& control) {
  // Without a body for the player's car the result stays infinite, which leaves a running minimum
  // unchanged.
  const std::optional<Footprint> body = CarFootprint(car);
  float closest = std::numeric_limits<float>::infinity();
  if (!body) return closest;
  for (const CrossData& record : control.crossPoints) {
    const Cross* cross = record.crossTrans ? record.crossTrans->GetComponent<Cross>() : nullptr;
    if (!cross) continue;
    for (engine::GameObject* object : cross->npcs) {
      const NPC* npc = object->GetComponent<NPC>();
      if (!npc || npc->status != NPC::kDriving || !object->activeInHierarchy()) continue;
      if (const std::optional<Footprint> box = BoxFootprint(*object))
        closest = std::min(closest, Footprint::Gap(*body, *box));
    }
  }
  return closest;
}

// Each traffic car's warning of its pass across the road: when it came, and whether the car was
// ever off the screen then without an edge marker.
class WarningWatch {
 public:
  // Expects one call per frame with the race time. A pass begins at the first call that finds the
  // car warned and ends at the first that finds it no longer warned.
  void Observe(const Car& car, const GameControl& control, const EdgeMarkers* markers, float now) {
    for (const CrossData& record : control.crossPoints) {
      const Cross* cross = record.crossTrans ? record.crossTrans->GetComponent<Cross>() : nullptr;
      if (!cross) continue;
      for (engine::GameObject* object : cross->npcs) {
        const NPC* npc = object->GetComponent<NPC>();
        if (!npc) continue;
        if (!npc->warned()) {
          // Forgetting the pass lets the car's next warning get its own time and be counted as
          // unmarked again.
          passes_.erase(npc);
          continue;
        }
        // try_emplace leaves an existing entry alone, so warnedAt keeps the time of the first
        // warned frame however often this runs.
        Pass& pass = passes_.try_emplace(npc, Pass{now, false}).first->second;
        // The flag limits the count to one per pass, even if the car stays off the screen without
        // a marker for many frames.
        if (EdgeMarkers::StillComing(*npc, car) && !pass.unmarked && !EdgeMarkers::InView(*npc) &&
            !(markers && markers->Marks(npc))) {
          pass.unmarked = true;
          ++unmarked;
        }
      }
    }
  }
  // From the warning of the car the player's car hit to `now`; 0 when it never warned.
  float LeadOf(const engine::GameObject* hit, float now) const {
    // A null hit or an object without an NPC becomes a null key, which Observe never stores, so
    // the lookup misses and gives 0. A car warned at 10.0 and hit at 10.8 gives 0.8.
    const NPC* npc = hit ? hit->GetComponent<NPC>() : nullptr;
    const auto it = passes_.find(npc);
    return it == passes_.end() ? 0.0f : now - it->second.warnedAt;
  }

  int unmarked = 0;

 private:
  struct Pass {
    float warnedAt;
    bool unmarked;
  };
  std::unordered_map<const NPC*, Pass> passes_;
};

std::string FirstError(const engine::CapturingSink& log, const std::string& fallback) {
  return log.errorLines().empty() ? fallback : log.errorLines().front();
}

}  // namespace

const char* DriverName(Driver driver) {
  switch (driver) {
    case Driver::planner:
      return "planner";
    case Driver::human:
      return "human";
    case Driver::never:
      return "never";
  }
  return "?";
}

RaceOutcome DriveRace(const std::string& assetRoot, int level, uint32_t seed, Driver driver, float reaction,
                      bool revive) {
  engine::SetLogToStderr(false);
  engine::CapturingSink log;
  engine::HeadlessDisplay display{kWidth, kHeight};
  engine::MemoryStore store;
  engine::FixedClock clock;
  // The boot gets this object's address. Restarting the sequence before the race assigns into the
  // same object, so that pointer stays good.
  engine::MersenneRandom random{seed};
  const BootOptions options{.assetRoot = assetRoot,
                            .display = &display,
                            .store = &store,
                            .clock = &clock,
                            .random = &random,
                            .physics = true};
  RaceOutcome outcome;
  {
    // Declared after the display, store, clock and random source it points to, so it is destroyed
    // before them on every return path.
    GameBoot boot(options);
    engine::Engine& engine = boot.engine();
    if (!boot.LoadLayouts()) {
      outcome.error = FirstError(log, assetRoot + "/layouts: the layouts do not load");
      return outcome;
    }
    GameControl& control = boot.CreateController();
    if (!boot.RunUntilLoaded(control)) {
      outcome.error = FirstError(log, assetRoot + "/Excel: the tables do not load");
      return outcome;
    }
    // Can be asked only once the tables are loaded, as levelData is filled from them.
    if (GameData::levelData.count(level) == 0) {
      outcome.error = "level " + std::to_string(level) + " is not in " + assetRoot + "/Excel/Level.csv";
      return outcome;
    }
    PrepareGameMeshes(static_cast<int>(GameData::shopData.size()));
    // A player past the first-run guide with the first car selected: the shortest power mode.
    SaveManager::Save(StoredKey::firstOpen, int32_t{1});
    SaveManager::Save(StoredKey::Slot(0), int32_t{1});
    SaveManager::Save(StoredKey::maxCarLevel, int32_t{1});
    SaveManager::Save(StoredKey::selectCar, int32_t{1});
    engine::GameObject* race = boot.BuildRace(control);
    engine::GameObject* carObject = race ? race->Find("Car") : nullptr;
    Car* car = carObject ? carObject->GetComponent<Car>() : nullptr;
    engine::SpriteAtlas atlas;
    boot.CreateUi(&atlas);
    engine.Frame(kFrame);
    MainPanel* garage = MainPanel::instance();
    GamePanel* panel = GamePanel::instance();
    const engine::Camera* camera = engine::Camera::main;
    if (!car || !garage || !panel || !camera) {
      outcome.error = FirstError(log, assetRoot + "/layouts: no race car, camera, garage or race screen");
      return outcome;
    }
    garage->ButtonOpen();
    engine.Frame(kFrame);

    // The road is drawn from the seed alone, whatever the start-up drew before.
    random = engine::MersenneRandom{seed};
    GameData::instance().setLevel(level);
    garage->StartGame();
    // The player looks at the road for a moment before pressing start; the car model takes its
    // body in the first frame.
    for (int i = 0; i < kLookFrames; ++i) engine.Frame(kFrame);
    panel->StartGame();

    RaceResult result;
    result.level = level;
    result.seed = seed;
    result.driver = driver;
    // Infinity lets the first measured gap replace it; it remains if no gap is ever measured.
    result.tightestGap = std::numeric_limits<float>::infinity();
    // Shared by both drives of a revived race, so the time limit covers their sum.
    float elapsed = 0.0f;
    WarningWatch warnings;
    engine::GameObject* markerObject = panel->gameObject().FindChild("EdgeMarkers");
    const EdgeMarkers* markers = markerObject ? markerObject->GetComponent<EdgeMarkers>() : nullptr;
    const auto drive = [&] {
      // The list is static and may already hold cars from an earlier crash. With 3 in it now, the
      // first car knocked in this drive is at index 3.
      const size_t knockedBefore = NPC::collistionNPCs.size();
      Planner planner;
      HumanDriver human(reaction);
      bool holding = false;
      float held = 0.0f;
      while (car->status == Car::kRacing && !car->win && elapsed < kRaceTimeLimit) {
        // The driver decides on the state left by the previous frame, and the pointer event is
        // sent before the frame that acts on it.
        const bool brake = driver == Driver::planner ? planner.Brake(*car, control)
                           : driver == Driver::human ? human.Brake(*car, control, *camera)
                                                     : false;
        // Events go out only when the decision changes, so a long hold is one press and counts as
        // one brake.
        if (brake && !holding) {
          engine.input().PointerDown(kFinger);
          ++result.brakes;
          held = 0.0f;
        } else if (!brake && holding) {
          engine.input().PointerUp(kFinger);
        }
        holding = brake;
        engine.Frame(kFrame);
        elapsed += kFrame;
        // held restarts at each press: holds of 30 and 90 frames give a longest wait of about 1.5
        // s, not 2 s.
        if (holding) {
          held += kFrame;
          result.longestWait = std::max(result.longestWait, held);
        }
        // Frames in power mode and the crash frame itself are left out of the gap.
        if (car->status == Car::kRacing && !car->power)
          result.tightestGap = std::min(result.tightestGap, ClosestTraffic(*car, control));
        if (car->status == Car::kCrashed) {
          // The car it ran into is the first the crash knocked; the shortest lead of the run counts.
          const auto& knocked = NPC::collistionNPCs;
          const float lead =
              warnings.LeadOf(knocked.size() > knockedBefore ? knocked[knockedBefore] : nullptr, elapsed);
          // -1 means no crash yet and has to be replaced outright, since a plain minimum would
          // keep it. Leads of 1.2 and then 0.7 give 0.7.
          result.warningLead = result.warningLead < 0 ? lead : std::min(result.warningLead, lead);
        }
        // Runs after the crash lookup and not on a crash frame, so the lead rests on warnings seen
        // in earlier frames.
        if (car->status == Car::kRacing && !car->win && !panel->scatterFlwersModel)
          warnings.Observe(*car, control, markers, elapsed);
      }
      // The loop can end mid-hold; releasing here matches the next drive, which starts with
      // holding false.
      if (holding) engine.input().PointerUp(kFinger);
    };
    drive();
    // Tested once, so a second crash ends the race.
    if (revive && car->status == Car::kCrashed && elapsed < kRaceTimeLimit) {
      // The video watched: the road rebuilt around the crash, a look at it, start again.
      result.revived = true;
      panel->Relive();
      for (int i = 0; i < kLookFrames; ++i) engine.Frame(kFrame);
      panel->StartGame();
      drive();
    }
    result.unmarked = warnings.unmarked;
    result.won = car->win;
    result.seconds = elapsed;
    outcome.result = result;
  }
  return outcome;
}

}  // namespace roadcheck
