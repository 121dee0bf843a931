#pragma once
// Fades the widget on its object (its alpha, which multiplies down to the widgets below).
// A grouping node without a picture can carry a plain UiWidget for this.
#include "engine/tween/TweenOf.h"

namespace engine {

class TweenAlpha : public TweenOf<float> {
 public:
  TweenAlpha() { from = to = 1.0f; }
  // Gets or adds the tween and plays it from the present alpha to `to`.
  static TweenAlpha& Begin(GameObject& object, float seconds, float to);
  // 1 when the object has no widget.
  float Read() const override;

 protected:
  void Write(const float& value) override;
};

}  // namespace engine
