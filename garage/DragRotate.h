#pragma once
// A spinning display: turns its object by `speed` degrees per second about its own axes and
// its attached effect the other way, so the effect stays still on screen.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class DragRotate : public engine::Component {
 public:
  engine::Vec3 speed;
  engine::GameObject* _effect = nullptr;
  // Keeps only the turn about the vertical axis.
  bool worldY = false;

  void Update() override;
  // Fields: "speed" [x, y, z], "_effect" (object path), "worldY".
  void LoadFields(const engine::LayoutFields& fields) override;
};
