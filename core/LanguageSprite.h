#pragma once
// Shows the Chinese or the other variant of a picture, by the controller's text column.
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class LanguageSprite : public engine::Component {
 public:
  engine::GameObject* CH = nullptr;
  engine::GameObject* EN = nullptr;

  void Start() override;
  void LoadFields(const engine::LayoutFields& fields) override;
};
