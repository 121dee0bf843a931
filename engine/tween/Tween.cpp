/*
 * Moves a factor between 0 and 1 and hands it, through the curve, to the subclass's Apply. Play
 * only sets the direction and enables the component; Advance then waits out the delay, steps the
 * factor and lets the style decide what happens at the ends. Only a Once tween reaches Finish.
 */
#include "engine/tween/Tween.h"

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutValues.h"
#include "engine/scene/MethodCall.h"
#include "engine/store/ActionAudit.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frames of 1/60 s rarely add up to a duration exactly; this much short of the end counts as there.
constexpr float kEndTolerance = 1e-4f;

TweenCurve ReadCurve(const LayoutValues& values, std::string_view key, TweenCurve def) {
  return values.ReadEnum<TweenCurve>(key,
                                     {{"linear", TweenCurve::Linear},
                                      {"easeIn", TweenCurve::EaseIn},
                                      {"easeOut", TweenCurve::EaseOut},
                                      {"easeInOut", TweenCurve::EaseInOut},
                                      {"back", TweenCurve::Back}},
                                     def);
}

}  // namespace

void Tween::SetTweenFactor(float f) {
  factor_ = std::clamp(f, 0.0f, 1.0f);
  Sample(factor_);
}

// A tween already enabled keeps started_, so turning it round midway does not wait for the delay
// again.
void Tween::Play(bool forward) {
  forward_ = forward;
  if (!enabled()) {
    started_ = false;
    SetEnabled(true);
  }
}

// The direction must be set before this call, as forward_ picks the end to jump to.
void Tween::ResetToBeginning() {
  started_ = false;
  factor_ = forward_ ? 0.0f : 1.0f;
  Sample(factor_);
}

void Tween::Toggle() { Play(factor_ <= 0.0f); }

void Tween::Sample(float f) {
  // Reverse play feeds in a falling f, so the curve is walked backwards from 1, not restarted from
  // 0.
  const TweenCurve c = !forward_ && reverseCurve ? *reverseCurve : curve;
  Apply(EvaluateCurve(c, f));
}

void Tween::Advance(float dt, float unscaledDt) {
  const double now = ignoreTimeScale ? Time::unscaledTime : Time::time;
  if (!started_) {
    started_ = true;
    startTime_ = now + delay;
  }
  if (now < startTime_) return;

  const float step = ignoreTimeScale ? unscaledDt : dt;
  const float direction = forward_ ? 1.0f : -1.0f;
  if (duration <= 0.0f) {
    factor_ = forward_ ? 1.0f : 0.0f;
  } else {
    factor_ += direction * step / duration;
  }

  switch (style) {
    case Style::Once:
      // Snapping gives exactly 1 or 0, which the equality test below relies on; going forward,
      // 0.99995 ends now, not a frame later.
      if (factor_ >= 1.0f - kEndTolerance && forward_) {
        factor_ = 1.0f;
      } else if (factor_ <= kEndTolerance && !forward_) {
        factor_ = 0.0f;
      }
      factor_ = std::clamp(factor_, 0.0f, 1.0f);
      Sample(factor_);
      if ((forward_ && factor_ == 1.0f) || (!forward_ && factor_ == 0.0f)) Finish();
      return;
    case Style::Loop:
      // 1.25 becomes 0.25, and in reverse -0.25 becomes 0.75.
      if (factor_ > 1.0f || factor_ < 0.0f) factor_ -= std::floor(factor_);
      break;
    case Style::PingPong:
      if (factor_ > 1.0f) {
        factor_ = 2.0f - factor_;
        forward_ = false;
      } else if (factor_ < 0.0f) {
        factor_ = -factor_;
        forward_ = true;
      }
      // Folding turns 1.2 into 0.8, but 2.5 into -0.5; the clamp catches steps longer than a whole
      // leg.
      factor_ = std::clamp(factor_, 0.0f, 1.0f);
      break;
  }
  Sample(factor_);
}

void Tween::Finish() {
  // Disabled first, so a callback that plays the tween again starts it from rest.
  started_ = false;
  SetEnabled(false);
  const ActionScope action("tween end on", gameObject().name());
  onFinished.Invoke();
}

void Tween::LoadFields(const LayoutFields& fields) {
  const LayoutValues values(fields, gameObject());
  duration = fields.Float("duration", duration);
  delay = fields.Float("delay", delay);
  curve = ReadCurve(values, "curve", curve);
  // The default is the curve just read, so `curve` has to be read first; without the field
  // reverseCurve stays as it was.
  if (fields.Has("reverseCurve")) reverseCurve = ReadCurve(values, "reverseCurve", curve);
  style = values.ReadEnum<Style>(
      "style", {{"once", Style::Once}, {"loop", Style::Loop}, {"pingPong", Style::PingPong}}, style);
  ignoreTimeScale = fields.Bool("ignoreTimeScale", ignoreTimeScale);
  MethodCall::AddAll(fields, "onFinished", gameObject(), onFinished);
}

void Replay(Tween* tween) {
  if (!tween) return;
  // Direction first: after reverse play, ResetToBeginning would otherwise jump to 1.
  tween->PlayForward();
  tween->ResetToBeginning();
}

}  // namespace engine
