/*
 * Reads and writes the local position in the transform, so a moving parent carries the tweened
 * object along.
 */
#include "engine/tween/TweenPosition.h"

namespace engine {

TweenPosition& TweenPosition::Begin(GameObject& object, float seconds, Vec3 to) {
  return BeginOn<TweenPosition>(object, seconds, to);
}

Vec3 TweenPosition::Read() const { return transform().localPosition; }
void TweenPosition::Write(const Vec3& value) { transform().localPosition = value; }

}  // namespace engine
