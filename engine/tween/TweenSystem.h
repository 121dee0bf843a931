#pragma once
// Advances every running tween and sequence once a frame, in the engine's after-timers phase.
// Create one next to the engine; it adds itself to the engine and removes itself again.
#include "engine/scene/Engine.h"

#include <vector>

namespace engine {

class AnimatedComponent;

class TweenSystem : public FrameSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  void AfterTimers(float dt) override;

  // Called by AnimatedComponent as it starts and stops running.
  static void Register(AnimatedComponent* animated);
  static void Unregister(AnimatedComponent* animated);
  // How many are running now.
  static size_t runningCount();

 private:
  Engine& engine_;
};

}  // namespace engine
