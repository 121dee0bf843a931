#pragma once
// Base of the tweens: components that move one value of their own object from `from` to `to`.
// Enabling one plays it in its current direction; a "once" tween disables itself at its end
// and then raises onFinished, whose callbacks may replay it.
#include "engine/base/CallbackList.h"
#include "engine/scene/AnimatedComponent.h"
#include "engine/tween/TweenCurve.h"

#include <optional>

namespace engine {

class Tween : public AnimatedComponent {
 public:
  enum class Style { Once, Loop, PingPong };

  float duration = 1.0f;
  // Seconds to wait after each start (enabling from rest, or ResetToBeginning).
  float delay = 0.0f;
  TweenCurve curve = TweenCurve::Linear;
  // Used while playing in reverse, when set: a panel overshoots as it opens, not as it closes.
  std::optional<TweenCurve> reverseCurve;
  Style style = Style::Once;
  bool ignoreTimeScale = false;
  CallbackList<> onFinished;

  // Progress: 0 at `from`, 1 at `to`; it falls while playing in reverse.
  float tweenFactor() const { return factor_; }
  // Jumps to factor f (clamped to 0..1) and applies the value there.
  void SetTweenFactor(float f);
  bool playingForward() const { return forward_; }

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Sets the direction and enables the tween; it goes on from its current factor.
  void Play(bool forward);
  // Back to the start of the current direction (0 forward, 1 in reverse), applied at once.
  void ResetToBeginning();
  // Plays towards 0 when it has left 0, else towards 1.
  void Toggle();
  // Applies the value at factor f, through the curve of the current direction.
  void Sample(float f);

  void Advance(float dt, float unscaledDt) override;
  // Fields: "duration", "delay", "curve" and "reverseCurve" ("linear", "easeIn", "easeOut",
  // "easeInOut", "back"), "style" ("once", "loop", "pingPong"), "ignoreTimeScale",
  // "onFinished" (calls by name).
  void LoadFields(const LayoutFields& fields) override;

 protected:
  // Writes the value at curve position t (0 = from, 1 = to; may overshoot).
  virtual void Apply(float t) = 0;

 private:
  void Finish();

  float factor_ = 0.0f;
  bool forward_ = true;
  bool started_ = false;
  double startTime_ = 0.0;
};

// Rewinds `tween` to its start and plays it forward; nothing for nullptr.
void Replay(Tween* tween);

}  // namespace engine
