/*
 * Decides frame by frame whether a person at the wheel would brake before a crossroad, going only
 * by traffic in view and with a reaction delay. Brake records what Look sees now, then lets Decide
 * judge the oldest record it still keeps. Look needs the record of the frame before to measure how
 * fast each car moves. Both that speed and the delay are counted in frames, so Brake must be
 * called once per frame.
 */
#include "tools/roadcheck/HumanDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/GameControl.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "race/Car.h"
#include "race/Cross.h"
#include "race/CrossData.h"
#include "race/Footprint.h"
#include "race/NPC.h"

namespace roadcheck {

namespace {

constexpr float kFramesPerSecond = 60.0f;
// The car must be out of a seen car's way this long before it comes and after it has gone.
constexpr float kMarginSeconds = 0.25f;
// Lanes of a crossroad no sight has shown yet, from its centre.
constexpr float kDefaultLaneOffset = 0.35f;
// Long enough to cross the widest row from a standstill.
constexpr int kMaxFrames = 600;

// The z test rejects points behind the camera, whose x and y could still fall inside the view.
bool InView(const engine::Camera& camera, engine::Vec3 world) {
  const engine::Vec3 v = camera.WorldToViewportPoint(world);
  return v.z > 0.0f && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

// Seconds from now during which a seen car's body is across the car's path; none when it has
// passed or stands aside.
std::optional<std::pair<float, float>> AcrossPath(const Sight& sight, const Sight::Traffic& t) {
  const float across = t.halfX + sight.carHalfX;
  const float offset = t.x - sight.carX;
  // A car this slow counts as standing, which also avoids dividing by almost nothing: beside the
  // path it doesn't matter, on the path it blocks for good.
  if (std::abs(t.vx) < 1e-3f) {
    if (std::abs(offset) >= across) return std::nullopt;
    return std::pair{0.0f, std::numeric_limits<float>::infinity()};
  }
  const float u = offset * (t.vx > 0.0f ? 1.0f : -1.0f);  // along its way, from the path centre
  if (u >= across) return std::nullopt;
  const float speed = std::abs(t.vx);
  // With `across` 1.5, a car 4 before the path's centre at speed 2 is across from (4 - 1.5) / 2 =
  // 1.25 s to (4 + 1.5) / 2 = 2.75 s. One already across starts at 0.
  return std::pair{std::max(0.0f, (-across - u) / speed), (across - u) / speed};
}

}  // namespace

Sight Look(const Car& car, const GameControl& control, const engine::Camera& camera, const Sight* before) {
  Sight sight;
  sight.racing = car.status == Car::kRacing && !car.win;
  sight.speed = car.currentSpeed;
  sight.initSpeed = car.initSpeed;
  sight.maxSpeed = car.nomarlMaxSpeed;
  sight.speedUpTime = car.speedUpTime;
  if (const std::optional<Footprint> body = CarFootprint(car)) {
    sight.carX = body->centre.x;
    sight.carZ = body->centre.z;
    sight.carHalfX = body->half.x;
    sight.carHalfZ = body->half.z;
  } else {
    // Without a footprint only the position along the road is known.
    sight.carZ = car.transform().position().z;
  }
  float laneA = -kDefaultLaneOffset;
  float laneB = kDefaultLaneOffset;
  for (const CrossData& record : control.crossPoints) {
    // A crossroad skipped here adds no traffic, but it still gets its row below. The lane offsets
    // of the last one that has both lanes are used for every row.
    const Cross* cross = record.crossTrans ? record.crossTrans->GetComponent<Cross>() : nullptr;
    if (!cross || cross->Apoints.empty() || cross->Bpoints.empty()) continue;
    laneA = cross->Apoints[0]->transform().position().z - record.point.z;
    laneB = cross->Bpoints[0]->transform().position().z - record.point.z;
    for (engine::GameObject* object : cross->npcs) {
      const NPC* npc = object->GetComponent<NPC>();
      if (!npc || npc->status != NPC::kDriving || !object->activeInHierarchy()) continue;  // parked or gone
      const std::optional<Footprint> box = BoxFootprint(*object);
      if (!box || !InView(camera, box->centre)) continue;
      sight.laneHalfZ = box->half.z;
      Sight::Traffic t{npc, box->centre.x, box->centre.z, box->half.x, box->half.z, 0.0f};
      // Its motion as seen over the last frame; a car seen for the first time drives its pace.
      const auto last = before ? std::find_if(before->traffic.begin(), before->traffic.end(),
                                              [&](const Sight::Traffic& b) { return b.id == npc; })
                               : std::vector<Sight::Traffic>::const_iterator{};
      // The step since the last frame times 60: 0.05 in one frame is 3 a second. With no earlier
      // sight, the direction comes from which side the lane's end lies on.
      if (before && last != before->traffic.end())
        t.vx = (t.x - last->x) * kFramesPerSecond;
      else
        t.vx = npc->laneEnd().x >= t.x ? npc->speed : -npc->speed;
      sight.traffic.push_back(t);
    }
  }
  const float low = std::min(laneA, laneB);
  const float high = std::max(laneA, laneB);
  for (size_t i = 0; i < control.crossPoints.size(); ++i) {
    const CrossData& record = control.crossPoints[i];
    // Crossroads with consecutive indexes form one row, as there is no place to wait between them.
    // Points at 10 and 11 with lanes 0.35 either side give one row from 9.65 to 11.35.
    const bool joins = i > 0 && record.index == control.crossPoints[i - 1].index + 1;
    if (joins)
      sight.rows.back().to = record.point.z + high;
    else
      sight.rows.push_back({record.point.z + low, record.point.z + high});
  }
  return sight;
}

// True means brake. Only the nearest row not yet behind the car counts, so the rows must come in
// driving order. Once the front is inside a row the car drives on, since stopping there would
// leave it in the traffic.
bool Decide(const Sight& sight) {
  if (!sight.racing) return false;
  const float front = sight.carZ + sight.carHalfZ;
  const float rear = sight.carZ - sight.carHalfZ;
  const Sight::Row* next = nullptr;
  for (const Sight::Row& row : sight.rows) {
    const float from = row.from - sight.laneHalfZ;
    const float to = row.to + sight.laneHalfZ;
    if (rear >= to) continue;        // behind the car
    if (front > from) return false;  // inside it: drive on
    next = &row;
    break;
  }
  if (!next) return false;
  for (const Sight::Traffic& t : sight.traffic) {
    if (t.z < next->from - sight.laneHalfZ || t.z > next->to + sight.laneHalfZ) continue;
    const std::optional<std::pair<float, float>> crossing = AcrossPath(sight, t);
    if (!crossing) continue;
    // When the car, driving on, is over this car's lane.
    const float reach = sight.carHalfZ + t.halfZ;
    float z = sight.carZ;
    float speed = sight.speed;
    float enter = -1.0f;
    float leave = -1.0f;
    for (int frame = 1; frame <= kMaxFrames && leave < 0.0f; ++frame) {
      // Plays the car forward as if it didn't brake. Its speed is distance per frame, unlike the
      // traffic's, which is per second; only the gain in speed is divided by the frame rate.
      speed = std::clamp(speed + (sight.maxSpeed - sight.initSpeed) / sight.speedUpTime / kFramesPerSecond,
                         sight.initSpeed, sight.maxSpeed);
      z += speed;
      const float time = static_cast<float>(frame) / kFramesPerSecond;
      const bool over = std::abs(z - t.z) < reach;
      if (over && enter < 0.0f) enter = time;
      if (!over && enter >= 0.0f) leave = time;
    }
    // The lane is not reached within the 600 frames, which is 10 s, so this car is no reason to
    // brake yet.
    if (enter < 0.0f) continue;
    if (leave < 0.0f) leave = std::numeric_limits<float>::infinity();
    // Brakes when the two time spans, widened by the margin, overlap. If the car is over the lane
    // from 1.0 to 1.6 s, traffic arriving at 1.8 s brakes it (1.8 is below 1.85), while traffic
    // arriving at 1.9 s doesn't.
    if (crossing->first <= leave + kMarginSeconds && crossing->second >= enter - kMarginSeconds) return true;
  }
  return false;
}

// A reaction of 0.25 s becomes 15 frames; a negative one counts as none.
HumanDriver::HumanDriver(float reactionSeconds)
    : delayFrames_(static_cast<size_t>(std::lround(std::max(0.0f, reactionSeconds) * kFramesPerSecond))) {}

bool HumanDriver::Brake(const Car& car, const GameControl& control, const engine::Camera& camera) {
  // The new sight is added before old ones are dropped, so with a delay of 15 frames 16 are kept
  // and the front one is 15 frames old. Until that many exist, the very first sight is judged.
  seen_.push_back(Look(car, control, camera, seen_.empty() ? nullptr : &seen_.back()));
  while (seen_.size() > delayFrames_ + 1) seen_.pop_front();
  return Decide(seen_.front());
}

}  // namespace roadcheck
