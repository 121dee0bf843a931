/*
 * Keeps a body's settings and gathered force, and hands the rest to the current physics world,
 * addressed through the collider on the same object. Settings go into the fields first and Rebuild
 * then asks the world to read them again, so they are kept even while no world or collider exists.
 * Velocity and sleep are not stored here: without a world or collider, reads give zero or false
 * and writes are dropped. Forces add up until TakeForce empties them.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

namespace engine {

Collider* Rigidbody::collider() const { return gameObject().GetComponent<Collider>(); }

void Rigidbody::Rebuild() {
  Physics* physics = Physics::Current();
  Collider* c = collider();
  if (physics && c) physics->Rebuild(*c);
}

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  Rebuild();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  Rebuild();
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  Rebuild();
}

Vec3 Rigidbody::velocity() const {
  Physics* physics = Physics::Current();
  const Collider* c = collider();
  return physics && c ? physics->Velocity(*c) : Vec3{};
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (Physics* physics = Physics::Current(); physics && collider()) physics->SetVelocity(*collider(), v);
}

void Rigidbody::Sleep() {
  if (Physics* physics = Physics::Current(); physics && collider()) physics->Sleep(*collider());
}

void Rigidbody::WakeUp() {
  if (Physics* physics = Physics::Current(); physics && collider()) physics->WakeUp(*collider());
}

bool Rigidbody::IsSleeping() const {
  Physics* physics = Physics::Current();
  const Collider* c = collider();
  return physics && c && physics->IsSleeping(*c);
}

void Rigidbody::AddForce(Vec3 force) { pendingForce_ += force; }

// Distance runs from the collider's centre to the true position; upwardsModifier bends the
// direction alone. With radius 10, distance 4 and force 500 the push is 500 * 0.6 = 300. A radius
// of zero or less means no limit and no weakening.
void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier) {
  const Collider* c = collider();
  const Transform& t = transform();
  const Vec3 centre = c ? t.position() + t.rotation() * Vec3::Scale(c->center, t.lossyScale()) : t.position();
  const float distance = Vec3::Distance(centre, position);
  if (radius > 0 && distance > radius) return;
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  Vec3 direction = (centre - (position - Vec3{0, upwardsModifier, 0})).Normalized();
  // A body exactly at the lowered blast point has no direction of its own, so it goes straight up.
  if (direction == Vec3{}) direction = {0, 1, 0};
  pendingForce_ += direction * (force * falloff);
}

Vec3 Rigidbody::TakeForce() {
  const Vec3 force = pendingForce_;
  pendingForce_ = {};
  return force;
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::clamp(drag, 0.0f, 1.0f);
  Rebuild();
}

void Rigidbody::LoadFields(const LayoutFields& fields) {
  mass_ = fields.Float("mass", mass_);
  isKinematic_ = fields.Bool("isKinematic", isKinematic_);
  useGravity_ = fields.Bool("useGravity", useGravity_);
  drag_ = std::clamp(fields.Float("drag", drag_), 0.0f, 1.0f);
  Rebuild();
}

void Rigidbody::OnEnable() { Rebuild(); }

void Rigidbody::OnDisable() { Rebuild(); }

}  // namespace engine
