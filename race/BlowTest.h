#pragma once
// A developer aid for tuning blasts: every release of the pointer blows the rigid bodies
// near the component's object away, as a smash in power mode does to traffic.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class BlowTest : public engine::Component {
 public:
  // Kept for layouts that set it; the blast always reaches 4 units.
  float blowRadius = 4.0f;
  float explosion = 50.0f;
  float radius = 3.0f;
  float upwards = 3.0f;
  // Pushed on every body reached, after the blast.
  engine::Vec3 force;

  void Start() override;
  void Update() override;
  // Fields: "blowRadius", "explosion", "radius", "upwards", "force".
  void LoadFields(const engine::LayoutFields& fields) override;
};
