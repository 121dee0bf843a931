#include "race/ClashForecast.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/GameControl.h"
#include "engine/scene/GameObject.h"
#include "race/Car.h"
#include "race/Cross.h"
#include "race/CrossData.h"
#include "race/Footprint.h"
#include "race/NPC.h"

namespace {

// Car speeds are units per frame at this rate.
constexpr float kFramesPerSecond = 60.0f;
constexpr float kFullMeter = 500.0f;
// A pass this close counts as a clash. A person brakes for a pass this close, and braked that
// late the car stops in or just before the lane, where the traffic car meets it: such a pass is
// warned while there is still time to stop short of it.
constexpr float kNearMiss = 0.25f;

// Seconds power mode still shields the car. Leaving the last crossroad's finish trigger ends it
// at once, while the car is still crossing that crossroad's far lane.
float ShieldSeconds(const NPC& npc, const Car& car) {
  float seconds = car.nuqiValue * car.sprintTimer / kFullMeter;
  const std::optional<Footprint> trigger = npc.owner() ? npc.owner()->FinishTrigger() : std::nullopt;
  const std::optional<Footprint> body = CarFootprint(car);
  if (trigger && body) {
    const float toExit = trigger->centre.z + trigger->half.z - (body->centre.z - body->half.z);
    seconds = std::min(seconds, SecondsToDrive(car, toExit));
  }
  return seconds;
}

}  // namespace

std::optional<PathCrossing> PathCrossing::Of(const NPC& npc, const Car& car) {
  // Driving, or waiting for its start (it sets off from where it stands).
  const float startsIn = npc.status == NPC::kDriving   ? 0.0f
                         : npc.status == NPC::kWaiting ? npc.StartsIn()
                                                       : -1.0f;
  if (npc.speed <= 0.0f || startsIn < 0.0f) return std::nullopt;
  const std::optional<Footprint> mine = BoxFootprint(npc.gameObject());
  const std::optional<Footprint> theirs = CarFootprint(car);
  if (!mine || !theirs) return std::nullopt;
  // Along the lane: u runs the way the traffic car drives, from the path's centre.
  const float dir = npc.laneEnd().x >= mine->centre.x ? 1.0f : -1.0f;
  const float u = (mine->centre.x - theirs->centre.x) * dir;
  const float across = mine->half.x + theirs->half.x;
  PathCrossing c;
  c.toLane = mine->centre.z - theirs->centre.z;
  c.laneReach = mine->half.z + theirs->half.z;
  if (u >= across || c.toLane <= -c.laneReach) return std::nullopt;
  c.inAt = startsIn + std::max(0.0f, (-across - u) / npc.speed);
  c.outAt = startsIn + (across - u) / npc.speed;
  return c;
}

float SecondsToDrive(const Car& car, float distance) {
  if (distance <= 0.0f) return 0.0f;
  // Driving clamps the speed into [initSpeed, maxSpeed] and adds to it every frame.
  const float top = std::max(car.maxSpeed, car.initSpeed) * kFramesPerSecond;
  const float start = std::clamp(car.currentSpeed * kFramesPerSecond, car.initSpeed * kFramesPerSecond, top);
  const float gain =
      car.speedUpTime > 0.0f ? (car.maxSpeed - car.initSpeed) * kFramesPerSecond / car.speedUpTime : 0.0f;
  if (gain <= 0.0f || start >= top) return distance / top;
  const float rampTime = (top - start) / gain;
  const float rampDistance = start * rampTime + 0.5f * gain * rampTime * rampTime;
  if (distance >= rampDistance) return rampTime + (distance - rampDistance) / top;
  return (std::sqrt(start * start + 2.0f * gain * distance) - start) / gain;
}

namespace {

struct Clash {
  float contact;    // the first touch
  float lastTouch;  // the last moment the two may still touch
};

// The pass as a clash, power mode aside; none when the car clears it. Held, the player may let go
// at any moment and a later release meets it later; driving on, the car may be out of the lane
// before the traffic car enters the path.
std::optional<Clash> Meets(const PathCrossing& c, const Car& car, bool held) {
  const float enter = SecondsToDrive(car, c.toLane - c.laneReach);
  if (enter > c.outAt + kNearMiss) return std::nullopt;
  const float leave = SecondsToDrive(car, c.toLane + c.laneReach);
  if (!held && leave < c.inAt - kNearMiss) return std::nullopt;
  return Clash{std::min(std::max(enter, c.inAt), c.outAt),
               held ? c.outAt + kNearMiss : std::min(leave, c.outAt + kNearMiss)};
}

// Whether another traffic car of npc's row (its crossroad and the neighbouring ones, crossed in
// one go) would meet the car: the player stops before the row for it, power mode or not (what
// is left of it is not something to judge to a tenth of a second).
bool RowStopsTheCar(const NPC& npc, const Car& car) {
  const GameControl* control = GameControl::GetInstance();
  const Cross* own = npc.owner();
  if (!control || !own) return false;
  const auto& records = control->crossPoints;
  const auto at = std::find_if(records.begin(), records.end(),
                               [&](const CrossData& r) { return r.crossTrans == &own->gameObject(); });
  if (at == records.end()) return false;
  auto first = at;
  while (first != records.begin() && std::prev(first)->index == first->index - 1) --first;
  auto last = at;
  while (std::next(last) != records.end() && std::next(last)->index == last->index + 1) ++last;
  for (auto record = first; record != std::next(last); ++record) {
    const Cross* cross = record->crossTrans ? record->crossTrans->GetComponent<Cross>() : nullptr;
    if (!cross) continue;
    for (const engine::GameObject* object : cross->npcs) {
      const NPC* other = object->GetComponent<NPC>();
      if (!other || other == &npc) continue;
      const std::optional<PathCrossing> c = PathCrossing::Of(*other, car);
      if (c && Meets(*c, car, !car.isRun)) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<float> ForecastContact(const NPC& npc, const Car& car) {
  const std::optional<PathCrossing> c = PathCrossing::Of(npc, car);
  if (!c) return std::nullopt;
  std::optional<Clash> clash = Meets(*c, car, !car.isRun);
  // Cleared driving on, but stopped before its row for another car, the car is one a release
  // meets: warned as if held.
  if (!clash && car.isRun) {
    clash = Meets(*c, car, true);
    if (clash && (clash->contact > NPC::kWarningLead || !RowStopsTheCar(npc, car))) return std::nullopt;
  }
  if (!clash) return std::nullopt;
  // Power mode shields the car only if it lasts while the two may still touch.
  if (car.power && car.sprintTimer > 0.0f && clash->lastTouch < ShieldSeconds(npc, car)) return std::nullopt;
  return clash->contact;
}
