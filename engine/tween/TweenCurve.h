#pragma once
// Easing curves shared by tweens and sequences: they map linear progress 0..1 to the
// fraction of the way from start to end (Back overshoots past 1 before it settles).
#include <cmath>

namespace engine {

enum class TweenCurve { Linear, EaseIn, EaseOut, EaseInOut, Back };

inline float EvaluateCurve(TweenCurve curve, float t) {
  switch (curve) {
    case TweenCurve::Linear:
      return t;
    case TweenCurve::EaseIn:
      return t * t;
    case TweenCurve::EaseOut:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case TweenCurve::EaseInOut:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case TweenCurve::Back: {
      constexpr float kOvershoot = 1.70158f;
      const float u = t - 1.0f;
      return 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
    }
  }
  return t;
}

}  // namespace engine
