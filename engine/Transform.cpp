/*
 * Derives world position, rotation and scale by recursing through the parents up to the root,
 * where local and world values are the same. Nothing is cached, so moving a parent shows in its
 * children at the next query.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then move: unrotated, with scale 2 and position x 1, local x 3 becomes 7.
  Vec3 p = localPosition + localRotation * Vec3::Scale(localScale, local);
  const Transform* up = parent();
  return up ? up->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* up = parent();
  // Undoes the outermost ancestor first, the reverse of TransformPoint.
  const Vec3 inParent = up ? up->InverseTransformPoint(world) : world;
  const Vec3 unrotated = localRotation.Inverse() * (inParent - localPosition);
  // A zero scale divides by 1, avoiding infinities.
  auto safe = [](float s) { return s == 0.0f ? 1.0f : s; };
  return {unrotated.x / safe(localScale.x), unrotated.y / safe(localScale.y),
          unrotated.z / safe(localScale.z)};
}

Vec3 Transform::position() const {
  const Transform* up = parent();
  return up ? up->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* up = parent();
  localPosition = up ? up->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  const Transform* up = parent();
  return up ? (up->rotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(Quat world) {
  const Transform* up = parent();
  localRotation = up ? (up->rotation().Inverse() * world).Normalized() : world;
}

Vec3 Transform::lossyScale() const {
  const Transform* up = parent();
  return up ? Vec3::Scale(up->lossyScale(), localScale) : localScale;
}

}  // namespace engine
