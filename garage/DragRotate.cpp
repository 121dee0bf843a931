/*
 * Turns the object by speed times the frame's seconds, so the pace ignores the frame rate: 90
 * degrees per second over 0.02 s is 1.8 degrees.
 */
#include "garage/DragRotate.h"

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

void DragRotate::LoadFields(const engine::LayoutFields& fields) {
  speed = fields.Vector("speed", speed);
  _effect = fields.Object("_effect");
  worldY = fields.Bool("worldY", worldY);
}

void DragRotate::Update() {
  const engine::Vec3 turn = speed * engine::Time::deltaTime;
  transform().Rotate(turn);
  if (_effect) _effect->transform().Rotate(turn * -1.0f);
  if (worldY) transform().SetEulerAngles({0, transform().eulerAngles().y, 0});
}
