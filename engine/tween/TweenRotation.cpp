/*
 * Tweens Euler angles as plain numbers, so going from 350 to 10 turns back through 180, not across
 * 0.
 */
#include "engine/tween/TweenRotation.h"

namespace engine {

TweenRotation& TweenRotation::Begin(GameObject& object, float seconds, Vec3 to) {
  return BeginOn<TweenRotation>(object, seconds, to);
}

Vec3 TweenRotation::Read() const { return transform().localEulerAngles(); }
void TweenRotation::Write(const Vec3& value) { transform().SetLocalEulerAngles(value); }

}  // namespace engine
