#pragma once
// The revival door at the car's restart point: traffic that drives into it is blown away.
#include "engine/scene/Component.h"

class BlowDoor : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
};
