#pragma once
// Moves its object's local position.
#include "engine/tween/TweenOf.h"

namespace engine {

class TweenPosition : public TweenOf<Vec3> {
 public:
  // Gets or adds the tween and plays it from the present position to `to` (local).
  static TweenPosition& Begin(GameObject& object, float seconds, Vec3 to);
  Vec3 Read() const override;

 protected:
  void Write(const Vec3& value) override;
};

}  // namespace engine
