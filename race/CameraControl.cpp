/*
 * Moves the camera rig after the car in one of two ways, chosen each frame by the car's isRun.
 * While the car runs, the rig steps forward along its own axis at a pace taken from the car's
 * speed; otherwise it glides towards the player's position.
 */
#include "race/CameraControl.h"

#include "core/GameControl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "race/Car.h"

CameraControl::~CameraControl() { instance.Release(this); }

void CameraControl::LoadFields(const engine::LayoutFields& fields) {
  player = fields.Object("player");
  smooth = fields.Float("smooth", smooth);
}

void CameraControl::Awake() { instance.Claim(this); }

void CameraControl::Start() {
  if (!player) return;
  transform().SetPosition(player->transform().position());
  car = player->GetComponent<Car>();
}

void CameraControl::LateUpdate() {
  GameControl* control = GameControl::GetInstance();
  if ((control && control->gameState == GameState::Pause) || stop || !car) return;
  engine::Transform& t = transform();
  if (car->isRun) {
    speed = car->currentSpeed;
    const bool accelerating = car->maxSpeed > car->currentSpeed;
    const float gap = car->transform().localPosition.z - t.localPosition.z;
    // Below top speed the rig covers three quarters of the car's step until the car is 2.25 ahead:
    // at 0.12 it moves 0.09, so the gap grows by 0.03 a frame.
    const float step = accelerating && gap < 2.25f ? 0.75f * car->currentSpeed : car->currentSpeed;
    t.localPosition += t.localRotation * engine::Vec3{0, 0, step};
    return;
  }
  const engine::Vec3 from = t.position();
  const engine::Vec3 gap = player->transform().position() - from;
  // speed still holds the value of the last running frame, so braking does not slow the glide.
  const float maxStep = speed / car->maxSpeed * smooth;
  const float length = gap.Length();
  // Landing exactly on the target when it is within one step prevents overshoot, and a division by
  // zero once the rig has arrived.
  t.SetPosition(length <= maxStep ? player->transform().position() : from + gap * (maxStep / length));
}
