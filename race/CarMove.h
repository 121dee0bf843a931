#pragma once
// On the player's car model: picks up diamonds, starts finish mode when the car leaves the
// last crossroad, and decides what touching traffic means.
#include "engine/scene/Component.h"

class CarMove : public engine::Component {
 public:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};
