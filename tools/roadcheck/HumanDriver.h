#pragma once
// The road checker's human driver: acts on what it saw a reaction time ago, sees only the
// traffic that drives inside the race camera's view, takes a row of neighbouring crossroads
// in one go and brakes before it when a car it saw will cross the car's path within a
// quarter of a second of the car being there.
#include <cstddef>
#include <deque>
#include <vector>

class Car;
class GameControl;
namespace engine {
class Camera;
}

namespace roadcheck {

// The reaction time of the checker's reference player.
inline constexpr float kHumanReaction = 0.25f;

// What the player sees in one frame.
struct Sight {
  struct Traffic {
    const void* id = nullptr;
    float x = 0.0f, z = 0.0f;          // centre of the body
    float halfX = 0.0f, halfZ = 0.0f;  // half its size across and along the road
    float vx = 0.0f;                   // units per second across the road
  };
  struct Row {
    float from = 0.0f, to = 0.0f;  // the first and the last lane along the road
  };
  bool racing = false;
  float carX = 0.0f, carZ = 0.0f, carHalfX = 0.5f, carHalfZ = 1.0f;
  float speed = 0.0f;  // units per frame
  float initSpeed = 0.1f, maxSpeed = 0.15f, speedUpTime = 1.2f;
  float laneHalfZ = 0.25f;  // half a traffic car's length: a lane's band along the road
  std::vector<Row> rows;    // the road's rows ahead and behind, in road order
  std::vector<Traffic> traffic;
};

// What the player at the pointer sees now: the road, the car and every traffic car that
// drives inside `camera`'s view. `before` is the previous frame's sight, from which a car's
// motion is read.
Sight Look(const Car& car, const GameControl& control, const engine::Camera& camera, const Sight* before);
// Whether the brake is held, from one sight.
bool Decide(const Sight& sight);

class HumanDriver {
 public:
  explicit HumanDriver(float reactionSeconds = kHumanReaction);
  // Whether the pointer holds the brake in the coming frame: the decision of the sight taken
  // the reaction time ago (the first sight until the race is that old).
  bool Brake(const Car& car, const GameControl& control, const engine::Camera& camera);

 private:
  std::size_t delayFrames_ = 0;
  std::deque<Sight> seen_;
};

}  // namespace roadcheck
