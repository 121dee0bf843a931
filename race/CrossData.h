#pragma once
// One crossroad of the road: where it lies, which traffic it runs, and the "Cross" object
// that stands for it while the car is near.
#include "engine/base/Math.h"

namespace engine {
class GameObject;
}

class CrossData {
 public:
  int index = 0;
  engine::Vec3 point;
  int groupId = 0;
  // The first crossroad of a Level-table row gets a traffic light and stones.
  bool randomModel = false;
  // Last crossroad only; consumed by its first showing.
  bool showcoin = false;
  engine::Vec3 menp;
  float endDistance = 0.0f;
  // Kept free of traffic (set by a revival for the crossroads at the car).
  bool noTraffic = false;
  engine::GameObject* crossTrans = nullptr;

  // Takes a "Cross" from the pool and sets it up; nothing when already shown.
  void Show();
  // Gives the crossroad and all it took back to the pool; nothing when hidden.
  void Hide();
  bool shown() const { return show; }

 private:
  bool show = false;
};
