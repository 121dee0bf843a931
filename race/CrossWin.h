#pragma once
// The end gate's trigger: whatever enters it wins the run and advances the level when the
// Level table has a next one.
#include "engine/base/StaticInstance.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class CrossWin : public engine::Component {
 public:
  static inline engine::StaticInstance<CrossWin> _instance;
  engine::GameObject* winEffect = nullptr;

  ~CrossWin() override;
  void LoadFields(const engine::LayoutFields& fields) override;
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
