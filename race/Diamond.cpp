/*
 * Readies a pooled diamond at its spot and keeps it spinning while it is shown.
 */
#include "race/Diamond.h"

#include "engine/base/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenPosition.h"

void Diamond::Init(engine::Vec3 p) {
  if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
  transform().SetPosition(p);
  if (auto* rise = gameObject().GetComponent<engine::TweenPosition>()) {
    // A reused diamond may still carry a finish callback, which must not run in its new place.
    rise->onFinished.Clear();
    rise->SetEnabled(false);
  }
  transform().SetEulerAngles({-90, 0, 0});
  gameObject().SetActive(true);
}

// A quarter turn a second, whatever the frame rate.
void Diamond::Update() { transform().Rotate({0, 0, 90.0f * engine::Time::deltaTime}); }
