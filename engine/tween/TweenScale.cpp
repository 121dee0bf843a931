/*
 * Starts a scale tween through BeginOn, and reads and writes the transform's localScale as the
 * value being tweened.
 */
#include "engine/tween/TweenScale.h"

namespace engine {

TweenScale& TweenScale::Begin(GameObject& object, float seconds, Vec3 to) {
  return BeginOn<TweenScale>(object, seconds, to);
}

Vec3 TweenScale::Read() const { return transform().localScale; }
void TweenScale::Write(const Vec3& value) { transform().localScale = value; }

}  // namespace engine
