#pragma once
// What the controller asks of the race: its road operations and the race screen's pause
// overlay. The race implements it (race/RoadControl) and plugs it in when its components are
// registered, so the controller names no race header; without it these operations do nothing.
#include "engine/base/Color.h"

class GameControl;

class RaceLink {
 public:
  virtual ~RaceLink() = default;

  virtual void Init(GameControl& control) = 0;
  virtual void Refresh(GameControl& control) = 0;
  virtual void ClearCrossingsAt(GameControl& control, float z) = 0;
  virtual float GetEndDistance(const GameControl& control) const = 0;
  // The per-frame step: the visibility pass and the ground under the car, until the car wins.
  virtual void FollowCar(GameControl& control) = 0;
  virtual void LoadPlane(GameControl& control) = 0;
  virtual void RefreshPlane(GameControl& control) = 0;
  virtual void SetPlaneColor(GameControl& control, engine::Color c1, engine::Color c2) = 0;
  virtual void GamePause() = 0;
};
