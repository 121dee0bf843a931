#pragma once
// Where a body stands, as a box along the world axes: what the traffic's warning and the road
// checker measure clearances with. The race's bodies turn only about the vertical, so the box
// is exact for them.
#include <optional>

#include "engine/base/Math.h"

namespace engine {
class GameObject;
}
class Car;

struct Footprint {
  engine::Vec3 centre;
  engine::Vec3 half;  // half the size along world x, y and z

  // The gap between two boxes across the road plane (x and z): negative while they overlap.
  static float Gap(const Footprint& a, const Footprint& b);
};

// The box of the first box collider on `object`; none without one.
std::optional<Footprint> BoxFootprint(const engine::GameObject& object);
// The body of the player's car: its model's box; none while no model is mounted.
std::optional<Footprint> CarFootprint(const Car& car);
