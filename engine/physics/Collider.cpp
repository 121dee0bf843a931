/*
 * Ties a collision volume's life to the physics world and tests it against a sphere. Enabling
 * attaches it, disabling detaches it but keeps its body, and destruction releases the body.
 * Without a current Physics these steps are skipped.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Release clears body_, so after OnDestroy this does nothing.
Collider::~Collider() {
  if (body_ && Physics::Current()) Physics::Current()->Release(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponent<Rigidbody>(); }

bool Collider::OverlapsSphere(Vec3 point, float radius) const {
  const Transform& t = gameObject().transform();
  const Vec3 scale = t.lossyScale();
  const Quat rotation = t.rotation();
  const Vec3 half = Vec3::Scale(Extents(), scale) * 0.5f;
  // Brings the point into the box's own axes, where the nearest box point is a clamp per axis:
  // half size 1 and a point 3 along x give distance 2.
  const Vec3 local = rotation.Inverse() * (point - (t.position() + rotation * Vec3::Scale(center, scale)));
  // A mirrored scale makes half negative, and clamp needs its lower bound first.
  const Vec3 nearest{std::clamp(local.x, -std::abs(half.x), std::abs(half.x)),
                     std::clamp(local.y, -std::abs(half.y), std::abs(half.y)),
                     std::clamp(local.z, -std::abs(half.z), std::abs(half.z))};
  return (local - nearest).Length() <= radius;
}

void Collider::OnEnable() {
  if (Physics::Current()) Physics::Current()->Attach(*this);
}

void Collider::OnDisable() {
  if (Physics::Current()) Physics::Current()->Detach(*this);
}

void Collider::OnDestroy() {
  if (Physics::Current()) Physics::Current()->Release(*this);
}

}  // namespace engine
