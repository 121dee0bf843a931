#pragma once
// A component that the TweenSystem advances once a frame, after the timers, while it is
// enabled and its object is shown (tweens and sequences). A hidden one simply waits.
#include "engine/scene/Component.h"

namespace engine {

class AnimatedComponent : public Component {
 public:
  // `dt` is this frame's game time, `unscaledDt` its real time.
  virtual void Advance(float dt, float unscaledDt) = 0;

  // Subclasses that override these must call them.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class TweenSystem;
  int slot_ = -1;  // index in the system's list, -1 when not listed
};

}  // namespace engine
