/*
 * Plays a list of timed steps laid end to end on one clock. Append gives each step its start time,
 * Advance adds the frame's time while playing, and RunDue walks the list in order up to the first
 * step that is not over. A finished pass either rewinds for the next loop or removes the
 * component.
 */
#include "engine/tween/Sequence.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

Sequence& Sequence::Create(GameObject& host) { return host.AddComponent<Sequence>(); }

Sequence::Step LocalRotateTo(GameObject& target, Vec3 degrees, float seconds, TweenCurve curve) {
  Sequence::Step step;
  step.kind = Sequence::Step::Kind::LocalRotate;
  step.target = &target;
  step.to = Quat::Euler(degrees);
  step.duration = seconds;
  step.curve = curve;
  return step;
}

Sequence& Sequence::AppendInterval(float seconds) {
  Step step;
  step.duration = seconds;
  return Append(std::move(step));
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  Step step;
  step.kind = Step::Kind::Callback;
  step.callback = std::move(callback);
  return Append(std::move(step));
}

Sequence& Sequence::Append(Step step) {
  step.start = total_;
  // A negative duration counts as 0, so start times never run backwards.
  step.duration = std::max(0.0f, step.duration);
  total_ += step.duration;
  steps_.push_back(std::move(step));
  return *this;
}

Sequence& Sequence::SetLoops(int loops) {
  loops_ = loops;
  return *this;
}

Sequence& Sequence::Play() {
  if (!killed_) playing_ = true;
  return *this;
}

void Sequence::Kill(bool complete) {
  if (killed_) return;
  if (complete) {
    // Goes in list order, so with several rotations of one target the last one decides where it
    // rests.
    for (Step& step : steps_) {
      if (step.kind == Step::Kind::LocalRotate && !step.done && step.target) {
        step.target->transform().localRotation = step.to;
      }
    }
  }
  killed_ = true;
  playing_ = false;
  gameObject().scene().Destroy(this);
}

void Sequence::Rewind() {
  // Clearing begun makes each rotation take its start afresh, so a lone turn to 30 degrees begins
  // its second loop from where the first left the target.
  for (Step& step : steps_) step.begun = step.done = false;
}

bool Sequence::RunDue() {
  for (Step& step : steps_) {
    if (step.done) continue;
    if (elapsed_ < step.start) return false;
    switch (step.kind) {
      case Step::Kind::Interval:
        break;
      case Step::Kind::Callback:
        // Marked done before the call, and killed_ is checked after it, because the callback may
        // call Kill.
        step.done = true;
        step.callback();
        if (killed_) return false;
        continue;
      case Step::Kind::LocalRotate: {
        if (!step.target) break;
        Transform& t = step.target->transform();
        if (!step.begun) {
          step.begun = true;
          step.from = t.localRotation;
        }
        // With start 2, duration 0.3 and elapsed_ 2.15, f is 0.5, which EaseOut turns into 0.75.
        const float f = step.duration > 0 ? std::min(1.0f, (elapsed_ - step.start) / step.duration) : 1.0f;
        t.localRotation = Quat::Slerp(step.from, step.to, EvaluateCurve(step.curve, f)).Normalized();
        break;
      }
    }
    if (elapsed_ < step.start + step.duration) return false;
    step.done = true;
  }
  return elapsed_ >= total_;
}

void Sequence::Advance(float dt, float /*unscaledDt*/) {
  if (!playing_) return;
  elapsed_ += dt;
  // A long frame may finish several loops; an empty sequence loops at most once a frame.
  while (RunDue()) {
    ++completedLoops_;
    if (loops_ >= 0 && completedLoops_ >= loops_) {
      playing_ = false;
      killed_ = true;
      gameObject().scene().Destroy(this);
      return;
    }
    // Keeps the time left over: a 0.5 s sequence given 1.2 s ends two loops and stands 0.2 s into
    // the third.
    elapsed_ -= total_;
    Rewind();
    if (total_ <= 0.0f) return;
  }
}

}  // namespace engine
