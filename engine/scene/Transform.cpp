#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

#include <cstring>

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localPosition + localRotation * Vec3::Scale(localScale, local);
  const Transform* up = parent();
  return up ? up->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* up = parent();
  const Vec3 inParent = up ? up->InverseTransformPoint(world) : world;
  const Vec3 unrotated = localRotation.Inverse() * (inParent - localPosition);
  auto safe = [](float s) { return s == 0.0f ? 1.0f : s; };
  return {unrotated.x / safe(localScale.x), unrotated.y / safe(localScale.y),
          unrotated.z / safe(localScale.z)};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* up = parent();
  localPosition = up ? up->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
  const Transform* up = parent();
  localRotation = up ? (up->rotation().Inverse() * world).Normalized() : world;
}

namespace {

uint64_t g_nextVersion = 0;

// Bit for bit: -0 differs from 0 (the arithmetic may keep the sign) and a NaN equals itself.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

bool Transform::CacheClean(const Transform* up) const {
  if (version_ == 0 || up != madeParent_) return false;
  if (up && up->version_ != madeParentVersion_) return false;
  return SameBits(localPosition, madePosition_) && SameBits(localRotation, madeRotation_) &&
         SameBits(localScale, madeScale_);
}

const Transform::WorldValues& Transform::World() const {
  const Transform* up = parent();
  if (up) up->World();  // the parent's own cache first, so its version is current
  if (CacheClean(up)) return world_;
  // The same arithmetic as walking up the chain each time, so the values do not depend on when
  // the cache was made.
  positionMade_ = false;
  world_.rotation = up ? (up->world_.rotation * localRotation).Normalized() : localRotation;
  world_.scale = up ? Vec3::Scale(up->world_.scale, localScale) : localScale;
  madePosition_ = localPosition;
  madeRotation_ = localRotation;
  madeScale_ = localScale;
  madeParent_ = up;
  madeParentVersion_ = up ? up->version_ : 0;
  version_ = ++g_nextVersion;
  return world_;
}

Vec3 Transform::position() const {
  World();
  if (!positionMade_) {
    const Transform* up = parent();
    world_.position = up ? up->TransformPoint(localPosition) : localPosition;
    positionMade_ = true;
  }
  return world_.position;
}

}  // namespace engine
