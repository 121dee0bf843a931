#include "tools/roadcheck/Planner.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/GameControl.h"
#include "engine/scene/GameObject.h"
#include "race/CameraControl.h"
#include "race/Car.h"
#include "race/Cross.h"
#include "race/CrossData.h"
#include "race/Footprint.h"
#include "race/NPC.h"

namespace roadcheck {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// How far ahead the planner looks: a car at top speed covers 27 units, inside the 30 units
// ahead of the car where crossroads already stand with their traffic.
constexpr int kHorizonFrames = 180;
// Room kept around every body and every predicted time: the physics step runs a frame behind
// the cars' moves, and bodies touch a little before their boxes meet.
constexpr float kRoomAcross = 0.15f;
constexpr float kRoomAlong = 0.1f;
constexpr float kRoomTime = 0.05f;
// A traffic car restarts from its lane end once it is this close (the traffic's own rule).
constexpr float kLaneEndReach = 0.2f;
// Power mode must last this much longer than the touch to count as protection.
constexpr float kPowerRoomSeconds = 0.1f;
// A driving traffic car that covers less than this share of its pace in a frame is held up.
constexpr float kStuckPace = 0.3f;
// Lanes of a crossroad the planner has not seen shown yet, from its centre.
constexpr float kDefaultLaneOffset = 0.35f;

}  // namespace

void Planner::See(const Car& car, const GameControl& control) {
  traffic_.clear();
  lanes_.clear();
  lastX_.swap(seenX_);
  seenX_.clear();
  initSpeed_ = car.initSpeed;
  maxSpeed_ = car.nomarlMaxSpeed;
  powerMaxSpeed_ = car.powerMaxSpeed;
  speedUpTime_ = car.speedUpTime;
  brakeSpeed_ = car.brakeSpeed;
  sprint_ = car.sprintTimer;
  held_ = CameraControl::instance && CameraControl::instance->stop;
  const std::optional<Footprint> body = CarFootprint(car);
  const float carX = body ? body->centre.x : 0.0f;
  const float carHalfX = body ? body->half.x : 0.5f;
  carHalfZ_ = body ? body->half.z : 1.0f;
  float laneA = -kDefaultLaneOffset;
  float laneB = kDefaultLaneOffset;
  float trafficHalfZ = 0.225f;
  for (const CrossData& record : control.crossPoints) {
    const Cross* cross = record.crossTrans ? record.crossTrans->GetComponent<Cross>() : nullptr;
    if (!cross || cross->Apoints.empty() || cross->Bpoints.empty()) continue;
    laneA = cross->Apoints[0]->transform().position().z - record.point.z;
    laneB = cross->Bpoints[0]->transform().position().z - record.point.z;
    for (engine::GameObject* object : cross->npcs) {
      const NPC* npc = object->GetComponent<NPC>();
      const std::optional<Footprint> box = BoxFootprint(*object);
      if (!npc || !box || npc->speed <= 0.0f) continue;
      trafficHalfZ = box->half.z;
      const engine::Vec3 at = object->transform().position();
      const engine::Vec3 end = npc->laneEnd();
      const engine::GameObject* startPoint = npc->onLaneA() ? cross->Apoints[0] : cross->Bpoints[0];
      const float lead = box->centre.x - at.x;  // the body's centre from the car's origin
      float t0 = 0.0f;
      float x0 = at.x;
      Blocked blocked;
      blocked.unshielded = &record == &control.crossPoints.back();
      blocked.laneZ = box->centre.z;
      blocked.reach = box->half.z + carHalfZ_ + kRoomAlong;
      const float across = box->half.x + carHalfX + kRoomAcross;
      const float horizon = static_cast<float>(kHorizonFrames) * kFrame + kRoomTime;
      if (npc->status == NPC::kDriving && object->activeInHierarchy()) {
        seenX_[npc] = at.x;
        const auto last = lastX_.find(npc);
        const float moved = last == lastX_.end() ? npc->speed * kFrame : std::abs(at.x - last->second);
        if (moved < kStuckPace * npc->speed * kFrame) {
          if (std::abs(box->centre.x - carX) < across) blocked.times.emplace_back(-1.0f, horizon + 1.0f);
          traffic_.push_back(std::move(blocked));
          continue;
        }
      } else if (npc->status == NPC::kWaiting && npc->StartsIn() >= 0.0f) {
        t0 = npc->StartsIn();
      } else {
        continue;  // hit, removed, or between passes with its restart not yet set
      }
      // Pass after pass along the lane until the horizon.
      while (t0 <= horizon) {
        const float dir = end.x >= x0 ? 1.0f : -1.0f;
        const float length = std::max(0.0f, std::abs(end.x - x0) - kLaneEndReach);
        const float duration = length / npc->speed;
        const float a = (x0 + lead - carX) * dir;
        const float in = std::max(t0, t0 + (-across - a) / npc->speed);
        const float out = std::min(t0 + duration, t0 + (across - a) / npc->speed);
        if (in < out) blocked.times.emplace_back(in - kRoomTime, out + kRoomTime);
        t0 += duration + kFrame + cross->cycleTime;
        x0 = startPoint->transform().position().x;
      }
      if (!blocked.times.empty()) traffic_.push_back(std::move(blocked));
    }
  }
  for (const CrossData& record : control.crossPoints) {
    lanes_.push_back(record.point.z + laneA);
    lanes_.push_back(record.point.z + laneB);
  }
  laneReach_ = trafficHalfZ + carHalfZ_ + kRoomAlong;
  endZ_ = lanes_.empty() ? -1e9f : *std::max_element(lanes_.begin(), lanes_.end()) + laneReach_;
}

CarState Planner::Drive(CarState s) const {
  if (held_) {
    s.speed = 0.1f;
    s.z += s.speed;
    return s;
  }
  const float top = s.power ? powerMaxSpeed_ : maxSpeed_;
  s.speed = std::clamp(s.speed + kFrame * (top - initSpeed_) / speedUpTime_, initSpeed_, top);
  s.z += s.speed;
  if (s.power) {
    s.meter -= kFrame * 500.0f / sprint_;
    if (s.meter <= 0.0f) {
      s.meter = 0.0f;
      s.power = false;
    }
  }
  if (!s.power) {
    s.meter += 80.0f * kFrame;
    if (s.meter > 500.0f) {
      s.power = true;
      s.meter = 500.0f;
    }
  }
  return s;
}

CarState Planner::Stop(CarState s) const {
  s.speed -= kFrame * brakeSpeed_;
  if (s.speed > 0.0f) s.z += s.speed;
  if (s.power) {
    s.meter -= kFrame * 500.0f / sprint_;
    if (s.meter <= 0.0f) {
      s.meter = 0.0f;
      s.power = false;
    }
  }
  return s;
}

bool Planner::Hit(const CarState& s, float t) const {
  const bool shielded = s.power && s.meter > kPowerRoomSeconds * 500.0f / sprint_;
  for (const Blocked& b : traffic_) {
    if ((shielded && !b.unshielded) || std::abs(s.z - b.laneZ) >= b.reach) continue;
    for (const auto& [from, to] : b.times) {
      if (t >= from && t <= to) return true;
    }
  }
  return false;
}

bool Planner::Clear(float z) const {
  return std::none_of(lanes_.begin(), lanes_.end(),
                      [&](float lane) { return std::abs(z - lane) < laneReach_; });
}

bool Planner::SafeToDrive(const CarState& now) const {
  CarState s = now;
  for (int j = 1; j <= kHorizonFrames; ++j) {
    s = Drive(s);
    if (Hit(s, static_cast<float>(j) * kFrame)) return false;
    if (s.z - carHalfZ_ > endZ_) return true;
    // Braking from here: does the car come to stand clear of every lane, untouched?
    CarState b = s;
    int m = j;
    bool touched = false;
    while (b.speed > 0.0f && !touched) {
      b = Stop(b);
      touched = Hit(b, static_cast<float>(++m) * kFrame);
    }
    if (!touched && Clear(b.z)) return true;
  }
  return false;
}

bool Planner::Brake(const Car& car, const GameControl& control) {
  if (car.status != Car::kRacing || car.win) return false;
  See(car, control);
  const std::optional<Footprint> body = CarFootprint(car);
  const CarState now{body ? body->centre.z : car.transform().position().z, car.currentSpeed, car.nuqiValue,
                     car.power};
  if (SafeToDrive(now)) return false;
  // No way through yet: wait, unless standing here is worse than going.
  CarState b = now;
  while (b.speed > 0.0f) b = Stop(b);
  if (Clear(b.z)) return true;
  for (int j = 1; j <= kHorizonFrames; ++j) {
    if (Hit(b, static_cast<float>(j) * kFrame)) return false;
  }
  return true;
}

}  // namespace roadcheck
