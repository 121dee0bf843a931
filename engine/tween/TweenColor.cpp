/*
 * Connects the shared tween code to a widget's colour; the widget is looked up anew each time, and
 * where there is none a write does nothing.
 */
#include "engine/tween/TweenColor.h"

#include "engine/ui/UiWidget.h"

namespace engine {

TweenColor& TweenColor::Begin(GameObject& object, float seconds, Color to) {
  return BeginOn<TweenColor>(object, seconds, to);
}

Color TweenColor::Read() const {
  const UiWidget* widget = gameObject().GetComponent<UiWidget>();
  return widget ? widget->color : Color{};
}

void TweenColor::Write(const Color& value) {
  if (UiWidget* widget = gameObject().GetComponent<UiWidget>()) widget->color = value;
}

}  // namespace engine
