#pragma once
// The physics world over Bullet, stepped only in fixed steps. After each step it compares the
// touching pairs with the previous step's and calls the trigger enter/exit and collision
// enter hooks of the objects involved. One world at a time; colliders join it while enabled.
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Engine.h"

namespace engine {

class Collider;

class Physics : public FrameSystem {
 public:
  // Adds itself to the engine's systems; removes itself when destroyed.
  explicit Physics(Engine& engine);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The world colliders join, or nullptr when none exists.
  static Physics* Current() { return current_; }

  void FixedStep(float dt) override;

  // Every enabled collider reaching within `radius` of `center`; `out` is cleared first.
  static void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out);

  // Bookkeeping for colliders and rigid bodies.
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void Release(Collider& collider);
  // Re-reads mass, kinematic and gravity settings of the collider's rigid body.
  void Rebuild(Collider& collider);
  Vec3 Velocity(const Collider& collider) const;
  void SetVelocity(Collider& collider, Vec3 v);
  void Sleep(Collider& collider);
  void WakeUp(Collider& collider);
  bool IsSleeping(const Collider& collider) const;

 private:
  struct World;
  // Two touching colliders, a < b; the contact point rides along but is not compared.
  struct Pair {
    Collider* a;
    Collider* b;
    Vec3 point;
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
  };

  void PushPoses();
  void PullPoses();
  void GatherPairs();
  void Report();
  void Dispatch(const Pair& pair, bool entered);
  void ForgetPairs(const Collider* collider);
  static bool Live(const Collider* collider);

  static inline Physics* current_ = nullptr;
  Engine& engine_;
  std::unique_ptr<World> world_;
  std::vector<Collider*> attached_;
  std::vector<Pair> touching_;
  std::vector<Pair> previous_;
  std::vector<Pair> enters_;
  std::vector<Pair> exits_;
};

}  // namespace engine
