#pragma once
// A bubble over a traffic car: one of the face sprites, or flowers in finish mode. It follows
// its car on screen and asks the race screen to remove it once the car is gone.
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}
class NPC;

class Emoji : public engine::Component {
 public:
  engine::GameObject* normal = nullptr;
  engine::GameObject* flower = nullptr;

  void Init(std::string_view name, engine::GameObject* npc, engine::Vec3 offset);
  void ChangeNormalr();
  void ChangeFlower();

  void Update() override;
  // Fields: "normal", "flower" (object paths).
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  NPC* npc = nullptr;
  bool f = false;
};
