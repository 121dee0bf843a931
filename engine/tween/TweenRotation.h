#pragma once
// Turns its object: local Euler angles in degrees, interpolated angle by angle, so a tween
// from 0 to 360 makes a full turn.
#include "engine/tween/TweenOf.h"

namespace engine {

class TweenRotation : public TweenOf<Vec3> {
 public:
  // Gets or adds the tween and plays it from the present angles to `to`.
  static TweenRotation& Begin(GameObject& object, float seconds, Vec3 to);
  Vec3 Read() const override;

 protected:
  void Write(const Vec3& value) override;
};

}  // namespace engine
