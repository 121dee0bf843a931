#pragma once
// Eases a position towards a target, covering the same share of the remaining way every
// second (more with a higher strength), and lands exactly on it once close enough.
#include "engine/base/Math.h"

#include <cmath>

namespace engine {

struct UiSpring {
  static constexpr float kArrival = 0.05f;  // UI units

  bool active = false;
  Vec3 target;
  float strength = 8.0f;

  void Start(Vec3 to, float withStrength) {
    target = to;
    strength = withStrength;
    active = true;
  }
  // Moves `position` one frame on; true on the frame it arrives (the spring then stops).
  bool Step(Vec3& position, float dt) {
    if (!active) return false;
    position = Vec3::Lerp(position, target, 1.0f - std::exp(-strength * dt));
    if (Vec3::Distance(position, target) > kArrival) return false;
    position = target;
    active = false;
    return true;
  }
};

}  // namespace engine
