#pragma once
// A crossing traffic car: waits, drives to its lane end, starts over after the crossroad's
// pause; warns once per pass when it would hit the player's car, and is knocked or blown up
// when hit.
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine
class Car;
class Cross;

class NPC : public engine::Component {
 public:
  engine::GameObject* headLight = nullptr;
  float speed = 0.3f;
  // The values of `status`.
  static constexpr int kWaiting = 0;  // or removed
  static constexpr int kDriving = 1;
  static constexpr int kHit = 2;
  static constexpr int kAtLaneEnd = 3;
  int status = kWaiting;
  engine::GameObject* StopEffect = nullptr;
  // Every traffic car the player car hit; cleared by a revival.
  static inline std::vector<engine::GameObject*> collistionNPCs;
  float EmojiDestroyTime = 2.0f;
  engine::Vec3 emojioffset;
  // How long before the touch a car that would hit the player's car warns (horn and bubble):
  // time enough to brake, with a frame's step and the forecast's slack to spare.
  static constexpr float kWarningLead = 1.0f;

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

  // The warning of a car still waiting for its start (hidden, so it gets no frame): the horn
  // now, its bubble when it starts.
  void Forewarn();

  // Seconds until its pending start; negative while none is pending (driving, hit or removed).
  float StartsIn() const;
  bool onLaneA() const { return right; }
  engine::Vec3 laneEnd() const { return endPoint; }
  // The crossroad it runs on; none once given back.
  Cross* owner() const { return cross; }
  // This pass along the lane has warned the player.
  bool warned() const { return warnedPass; }

  void LoadFields(const engine::LayoutFields& fields) override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Rigidbody* body() const;
  void FaceLane();
  // Horn and bubble once per pass, once the forecast touch is kWarningLead away.
  void WarnOfClash(const Car& car);
  void ShowWarningBubble();

  bool right = false;
  Cross* cross = nullptr;
  engine::Vec3 endPoint;
  engine::GameObject* DieEffect = nullptr;
  double runAt = -1.0;  // game time of the pending start
  bool warnedPass = false;
};
