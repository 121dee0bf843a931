#pragma once
// The road checker's planner: sees every traffic car of the road, predicts where each will be
// and brakes only when driving on would leave no way through: it drives whenever, after this
// frame, the car could still either reach a spot where it can stand clear of every lane, or
// the end of the traffic, without a touch. Power mode's protection is counted in.
#include <unordered_map>
#include <vector>

class Car;
class GameControl;

namespace roadcheck {

// What the car does in one frame, as the real car computes it (units per frame at 60 frames
// a second).
struct CarState {
  float z = 0.0f;  // centre of the car's body along the road
  float speed = 0.0f;
  float meter = 0.0f;
  bool power = false;
};

class Planner {
 public:
  // Whether the pointer should hold the brake in the coming frame.
  bool Brake(const Car& car, const GameControl& control);

 private:
  // One traffic car's times in the car's path, seconds from now.
  struct Blocked {
    float laneZ = 0.0f;
    float reach = 0.0f;  // body half-lengths along the road added up, with room to spare
    // The last crossroad's lanes: leaving its finish volume ends power mode, which may happen
    // while the car is still over them, so power is no shield there.
    bool unshielded = false;
    std::vector<std::pair<float, float>> times;
  };

  void See(const Car& car, const GameControl& control);
  CarState Drive(CarState s) const;
  CarState Stop(CarState s) const;
  bool Hit(const CarState& s, float t) const;
  bool Clear(float z) const;  // standing here touches no lane
  bool SafeToDrive(const CarState& now) const;

  std::vector<Blocked> traffic_;
  // Where each driving traffic car was a frame ago: a car pushed off its pace by another
  // (or stuck against one) is taken as standing where it is.
  std::unordered_map<const void*, float> lastX_;
  std::unordered_map<const void*, float> seenX_;
  std::vector<float> lanes_;  // every lane of the road, the hidden crossroads' too
  float carHalfZ_ = 1.0f;
  float laneReach_ = 1.3f;
  float endZ_ = 0.0f;  // past this, no lane is left
  // The car's tuning, read from the car.
  float initSpeed_ = 0.1f, maxSpeed_ = 0.15f, powerMaxSpeed_ = 0.15f, speedUpTime_ = 1.2f;
  float brakeSpeed_ = 3.0f, sprint_ = 5.0f;
  bool held_ = false;  // finish mode: the car rolls at 0.1
};

}  // namespace roadcheck
