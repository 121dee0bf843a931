#pragma once
// Base of the collision volumes. While enabled and active the volume takes part in the
// physics world: solid, or a trigger that only reports enter and exit.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
struct PhysicsBody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  // Offset of the volume from the object's origin, in its local axes.
  Vec3 center;

  // Full size of the volume in local units, before the object's scale.
  virtual Vec3 Extents() const = 0;
  // The rigid body on the same object, if any.
  Rigidbody* attachedRigidbody() const;
  // Whether the box reaches within `radius` of `point` (world units).
  bool OverlapsSphere(Vec3 point, float radius) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics;
  PhysicsBody* body_ = nullptr;
};

}  // namespace engine
