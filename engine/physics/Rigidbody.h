#pragma once
// A body moved by the physics world: dynamic bodies drive their object, kinematic ones
// follow it. Uses the collider on the same object. Layout fields "mass", "isKinematic",
// "useGravity", "drag".
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider;

class Rigidbody : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Share of its speed (and spin) a free body loses per second, 0 to 1.
  float drag() const { return drag_; }
  void SetDrag(float drag);

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // A continuous force for the next physics step (units of mass × acceleration).
  void AddForce(Vec3 force);
  // Pushes away from `position`, weakening linearly to nothing at `radius`; the push is
  // aimed as if the blast came from `upwardsModifier` below `position`, so bodies lift.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.0f);
  // Force gathered for the next step; the physics world takes and clears it.
  Vec3 TakeForce();

  void LoadFields(const LayoutFields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Collider* collider() const;
  void Rebuild();

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  Vec3 pendingForce_;
};

}  // namespace engine
