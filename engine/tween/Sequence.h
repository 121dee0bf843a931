#pragma once
// Scripted motion in steps, like a tweening library's sequence: intervals, local rotations and
// callbacks, looped or not. A sequence is a component on its host object, so it dies with the
// object it moves; it runs on game time while the host is shown.
#include "engine/base/Math.h"
#include "engine/scene/AnimatedComponent.h"
#include "engine/tween/TweenCurve.h"

#include <functional>
#include <vector>

namespace engine {

class GameObject;

// Sequence::Create(gift).AppendInterval(2).Append(LocalRotateTo(gift, {0, 0, 30}, 0.3f))
//     .AppendCallback(fn).SetLoops(-1).Play();
class Sequence : public AnimatedComponent {
 public:
  // One step; rotation steps are made by LocalRotateTo below.
  struct Step {
    enum class Kind { Interval, LocalRotate, Callback };
    Kind kind = Kind::Interval;
    float duration = 0.0f;
    GameObject* target = nullptr;
    Quat to;
    TweenCurve curve = TweenCurve::EaseOut;
    std::function<void()> callback;
    // Filled as the sequence runs.
    float start = 0.0f;
    Quat from;
    bool begun = false;
    bool done = false;
  };

  // A new sequence on `host`, which should be the object it moves or an ancestor of it.
  static Sequence& Create(GameObject& host);

  Sequence& AppendInterval(float seconds);
  Sequence& Append(Step step);
  Sequence& AppendCallback(std::function<void()> callback);
  // How many times it runs; -1 runs it forever.
  Sequence& SetLoops(int loops);
  // Nothing moves before Play. Once its last loop is over, it removes itself.
  Sequence& Play();
  // Stops it for good and removes it at the end of the frame; with `complete`, every
  // tween step still ahead in this loop jumps to its end first (no callbacks run).
  void Kill(bool complete = false);

  bool isPlaying() const { return playing_; }
  int completedLoops() const { return completedLoops_; }

  void Advance(float dt, float unscaledDt) override;

 private:
  // Runs every step due by `elapsed_`; false when the pass is not over yet.
  bool RunDue();
  void Rewind();

  std::vector<Step> steps_;
  float total_ = 0.0f;
  float elapsed_ = 0.0f;
  int loops_ = 1;
  int completedLoops_ = 0;
  bool playing_ = false;
  bool killed_ = false;
};

// Turns `target` to the local Euler angles `degrees` (the short way) in `seconds`.
Sequence::Step LocalRotateTo(GameObject& target, Vec3 degrees, float seconds,
                             TweenCurve curve = TweenCurve::EaseOut);

}  // namespace engine
