#pragma once
// Position, rotation and scale of a scene object, local to its parent; world values are derived.
// The world position, rotation and scale are kept from the last time they were worked out, with
// the local values and the parent's cache they came from: the local values are plain fields that
// code writes in place, so a cache counts as dirty when any of them differs (bit for bit) from
// what it was made of, or when the parent's cache was made again since. A clean one costs a
// comparison per level up the chain instead of the quaternion arithmetic; a dirty one is worked
// out exactly as before, so cached and fresh values are the same to the bit.
#include <cstdint>

#include "engine/base/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const { return World().rotation; }
  void SetRotation(Quat world);
  Vec3 lossyScale() const { return World().scale; }
  Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  // Rotates about the object's own axes by Euler degrees.
  void Rotate(Vec3 degrees) { localRotation = (localRotation * Quat::Euler(degrees)).Normalized(); }

 private:
  struct WorldValues {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
  };
  // The world rotation and scale, worked out again first when the cache is dirty; the position
  // (a walk up the chain) only when asked for, since a physics step sets it right after.
  const WorldValues& World() const;
  bool CacheClean(const Transform* up) const;

  GameObject& owner_;
  mutable WorldValues world_;
  mutable bool positionMade_ = false;
  // What world_ was made of: the local values, the parent and the parent cache's version.
  mutable Vec3 madePosition_;
  mutable Quat madeRotation_;
  mutable Vec3 madeScale_;
  mutable const Transform* madeParent_ = nullptr;
  mutable uint64_t madeParentVersion_ = 0;
  // Unique across every transform each time a cache is made; 0: never made.
  mutable uint64_t version_ = 0;
};

}  // namespace engine
