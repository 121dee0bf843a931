#pragma once
// A crossing traffic car: waits, drives to its lane end, starts over after the crossroad's
// pause; honks once per approach of the player car, and is knocked or blown up when hit.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine
class Cross;

class NPC : public engine::Component {
 public:
  engine::GameObject* headLight = nullptr;
  float speed = 0.3f;
  // 0 waiting or removed, 1 driving, 2 hit, 3 at the lane end.
  int status = 0;
  engine::GameObject* StopEffect = nullptr;
  // Every traffic car the player car hit; cleared by a revival.
  static inline std::vector<engine::GameObject*> collistionNPCs;
  float EmojiDestroyTime = 2.0f;
  engine::Vec3 emojioffset;

  NPC();
  void Init(engine::GameObject* initPoint, Cross* cross, bool right, float waitTime, float distance);
  void Run();
  void ReRun();
  void collisionCar(engine::GameObject* carTransf);
  void collisionReliveDoor(engine::GameObject* carTransf);
  void blow(engine::GameObject* carTransf);
  void Die();
  void End();
  void ShowFlowerEmoji();
  void DestroyEmoji();
  void Recycle();

  void LoadFields(const engine::LayoutFields& fields) override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Rigidbody* body() const;
  void FaceLane();

  bool right = false;
  Cross* cross = nullptr;
  engine::Vec3 endPoint;
  engine::GameObject* DieEffect = nullptr;
};
