#pragma once
// The road of a race, on the controller's road fields: builds a level's crossroads and the end
// gate, shows the crossroads near the car and hides the rest, moves the ground with the car,
// and lays the tiled floor. The controller's road operations reach it through RaceLink.
#include "core/RaceLink.h"

class RoadControl final : public RaceLink {
 public:
  // The one road, plugged into the controller by the race's component registration.
  static RoadControl& Get();

  void Init(GameControl& control) override;
  void Refresh(GameControl& control) override;
  void ClearCrossingsAt(GameControl& control, float z) override;
  float GetEndDistance(const GameControl& control) const override;
  void FollowCar(GameControl& control) override;
  void LoadPlane(GameControl& control) override;
  void RefreshPlane(GameControl& control) override;
  void SetPlaneColor(GameControl& control, engine::Color c1, engine::Color c2) override;
  // The race screen's pause overlay.
  void GamePause() override;
};
