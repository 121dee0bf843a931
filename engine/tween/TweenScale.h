#pragma once
// Scales its object (local scale).
#include "engine/tween/TweenOf.h"

namespace engine {

class TweenScale : public TweenOf<Vec3> {
 public:
  TweenScale() { from = to = {1, 1, 1}; }
  // Gets or adds the tween and plays it from the present scale to `to`.
  static TweenScale& Begin(GameObject& object, float seconds, Vec3 to);
  Vec3 Read() const override;

 protected:
  void Write(const Vec3& value) override;
};

}  // namespace engine
