/*
 * On the frame the pointer is released, gathers the colliders around this object and pushes the
 * rigid body behind each one, first with the blast and then with the plain force. The layout
 * supplies the strengths, while the search distance is a constant.
 */
#include "race/BlowTest.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"

#include <vector>

namespace {
constexpr float kReach = 4.0f;
}  // namespace

void BlowTest::Start() { engine::Engine::Current().display().SetTargetFrameRate(60); }

void BlowTest::Update() {
  if (!engine::Engine::Current().input().pointerReleased()) return;
  const engine::Vec3 centre = transform().position();
  std::vector<engine::Collider*> hits;
  engine::Physics::OverlapSphere(centre, kReach, hits);
  for (engine::Collider* hit : hits) {
    engine::Rigidbody* body = hit->attachedRigidbody();
    // Colliders with no rigid body attached have nothing to push, so they are passed over.
    if (!body) continue;
    body->AddExplosionForce(explosion, centre, radius, upwards);
    body->AddForce(force);
  }
}

void BlowTest::LoadFields(const engine::LayoutFields& fields) {
  blowRadius = fields.Float("blowRadius", blowRadius);
  explosion = fields.Float("explosion", explosion);
  radius = fields.Float("radius", radius);
  upwards = fields.Float("upwards", upwards);
  force = fields.Vector("force", force);
}
