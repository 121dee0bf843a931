/*
 * Reduces box colliders, turned and scaled as they stand, to boxes along the world axes that can
 * be compared by plain subtraction.
 */
#include "race/Footprint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "race/Car.h"

float Footprint::Gap(const Footprint& a, const Footprint& b) {
  const engine::Vec3 d = a.centre - b.centre;
  // The larger of the two axis gaps counts: 1.5 apart in x while overlapping by 4 in z gives 1.5.
  // Only an overlap on both axes is negative.
  return std::max(std::abs(d.x) - a.half.x - b.half.x, std::abs(d.z) - a.half.z - b.half.z);
}

std::optional<Footprint> BoxFootprint(const engine::GameObject& object) {
  const auto* box = object.GetComponent<engine::BoxCollider>();
  if (!box) return std::nullopt;
  const engine::Transform& t = object.transform();
  const engine::Vec3 scale = t.lossyScale();
  const engine::Vec3 local{box->size.x * scale.x * 0.5f, box->size.y * scale.y * 0.5f,
                           box->size.z * scale.z * 0.5f};
  const engine::Quat r = t.rotation();
  const engine::Vec3 ax = r * engine::Vec3{local.x, 0, 0};
  const engine::Vec3 ay = r * engine::Vec3{0, local.y, 0};
  const engine::Vec3 az = r * engine::Vec3{0, 0, local.z};
  Footprint f;
  f.centre = t.TransformPoint(box->center);
  // Each half-edge adds its reach along every world axis. Halves of 1 in x and 2 in z, turned a
  // quarter about y, become 2 and 1.
  f.half = {std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x),
            std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
            std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
  return f;
}

std::optional<Footprint> CarFootprint(const Car& car) {
  const engine::GameObject* position = car.gameObject().FindChild("Position");
  if (!position || position->childCount() == 0) return std::nullopt;
  return BoxFootprint(*position->child(0));
}
