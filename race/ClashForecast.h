#pragma once
// When a traffic car and the player's car would first touch, if the player's car drives on
// from its speed now or, while the brake is held, from the speed a release gives it. What the
// traffic's warning and its edge markers go by.
#include <optional>

class Car;
class NPC;

// A traffic car's pass across the player's car's path, in seconds from now (a waiting car's
// counted from its start); none once the traffic car has crossed the path, is hit or removed,
// or its lane is behind the player's car.
struct PathCrossing {
  float inAt = 0.0f;       // the traffic car's body enters the path
  float outAt = 0.0f;      // and leaves it
  float toLane = 0.0f;     // along the road, from the car's body centre to the lane's centre
  float laneReach = 0.0f;  // the two bodies' half-lengths along the road, added up

  static std::optional<PathCrossing> Of(const NPC& npc, const Car& car);
};

// Seconds to cover `distance` units from a driving car's speed now (a braking car: the speed it
// drives at once released), speeding up to its top speed as the car does.
float SecondsToDrive(const Car& car, float distance);

// Seconds until the first touch, or none when the player's car clears the traffic car by more
// than a near miss: driving, it is out of the lane before the traffic car comes (unless another
// car of the row would meet it, which stops it before the row) or reaches it after the traffic
// car has gone; braking, a release at any moment before the traffic car is gone would meet it
// unless the car could not reach the lane in time even released now. A touch while power mode
// still runs smashes the traffic car and is no clash; power mode ends on leaving the last
// crossroad's finish trigger.
std::optional<float> ForecastContact(const NPC& npc, const Car& car);
