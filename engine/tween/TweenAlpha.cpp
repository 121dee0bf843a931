/*
 * Connects the shared tween code to a widget's alpha, looking the widget up at each read and
 * write; without one, the tween still runs but writes nothing.
 */
#include "engine/tween/TweenAlpha.h"

#include "engine/ui/UiWidget.h"

namespace engine {

TweenAlpha& TweenAlpha::Begin(GameObject& object, float seconds, float to) {
  return BeginOn<TweenAlpha>(object, seconds, to);
}

float TweenAlpha::Read() const {
  const UiWidget* widget = gameObject().GetComponent<UiWidget>();
  return widget ? widget->alpha : 1.0f;
}

void TweenAlpha::Write(const float& value) {
  if (UiWidget* widget = gameObject().GetComponent<UiWidget>()) widget->alpha = value;
}

}  // namespace engine
