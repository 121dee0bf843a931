#pragma once
// What a collision-enter hook learns about the contact: the other collider and object, one
// contact point and the speed at which the two bodies met.
#include "engine/base/Math.h"

namespace engine {

class Collider;
class GameObject;

struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Vec3 point;
  Vec3 relativeVelocity;
};

}  // namespace engine
