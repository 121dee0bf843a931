#pragma once
// The camera rig: keeps pace with the car while it drives, lets it pull ahead while it
// accelerates and closes the gap while it brakes; held still in finish mode.
#include "engine/base/StaticInstance.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}
class Car;

class CameraControl : public engine::Component {
 public:
  static inline engine::StaticInstance<CameraControl> instance;
  engine::GameObject* player = nullptr;
  bool stop = false;
  float smooth = 0.1f;

  ~CameraControl() override;
  void LoadFields(const engine::LayoutFields& fields) override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  Car* car = nullptr;
  float speed = 0.0f;
};
