#pragma once
// The real race headless: controller booted, race templates loaded, the car, camera rig,
// end gate and ground built from the "Race" template and wired to the controller.
#include "core/GameControl.h"
#include "support/GameFixture.h"

class Car;
class CrossData;

class RaceFixture : public GameFixture {
 protected:
  RaceFixture();

  // Level 1's road becomes these rows of "count,groups".
  void SetLevelRows(std::initializer_list<std::pair<const char*, const char*>> rows);
  // A traffic group: pair car ids with gaps, the wait and the pause at the lane start.
  void SetGroup(int id, int p1, float g1, int p2, float g2, int p3, float wait, float cycle);
  // A traffic car type of model 1 at `speed` units per second.
  void SetCarType(int id, float speed);
  void PlaceCar(float z);

  GameControl* control = nullptr;
  Car* car = nullptr;
};
