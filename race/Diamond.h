#pragma once
// A diamond before the end gate: a spinning pickup effect that pays nothing.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class Diamond : public engine::Component {
 public:
  // Arms the trigger and shows the diamond at p.
  void Init(engine::Vec3 p);
  void Update() override;
};
