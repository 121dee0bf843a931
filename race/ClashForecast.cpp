#include "race/ClashForecast.h"

#include <algorithm>
#include <cmath>

#include "race/Car.h"
#include "race/Footprint.h"
#include "race/NPC.h"

namespace {

// Car speeds are units per frame at this rate.
constexpr float kFramesPerSecond = 60.0f;
constexpr float kFullMeter = 500.0f;
// A pass this close counts as a clash: the forecast is a model of the frames and the bodies,
// and a near miss that drifts into a touch must not be warned late.
constexpr float kNearMiss = 0.15f;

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

std::optional<float> ForecastContact(const NPC& npc, const Car& car) {
  const std::optional<PathCrossing> c = PathCrossing::Of(npc, car);
  if (!c) return std::nullopt;
  const float enter = SecondsToDrive(car, c->toLane - c->laneReach);
  if (enter > c->outAt + kNearMiss) return std::nullopt;
  // Driving on, it may be out of the lane before the traffic car enters the path. Held, the
  // player may let go at any moment, and a release later meets it later.
  const float leave = SecondsToDrive(car, c->toLane + c->laneReach);
  if (car.isRun && leave < c->inAt - kNearMiss) return std::nullopt;
  const float contact = std::min(std::max(enter, c->inAt), c->outAt);
  // Power mode shields the car only if it lasts while the two may still touch.
  const float lastTouch = car.isRun ? std::min(leave, c->outAt + kNearMiss) : c->outAt + kNearMiss;
  if (car.power && car.sprintTimer > 0.0f && lastTouch < car.nuqiValue * car.sprintTimer / kFullMeter)
    return std::nullopt;
  return contact;
}
