#pragma once
// Base of the components that take the UI camera's pointer events (buttons, click triggers,
// scroll lists). An event goes to the nearest object, from the widget hit upwards, with an
// enabled handler that takes that kind of event; every such handler on that object gets it.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

enum class UiEventType { Press, Release, Click, DragStart, Drag, DragEnd, Drop, DragOver, DragOut };

struct UiPointerEvent {
  UiEventType type = UiEventType::Press;
  Vec2 position;  // UI units
  Vec2 delta;     // UI units moved since the last drag event (Drag only)
  // The object the gesture started on (the widget hit at the press).
  GameObject* pressed = nullptr;
};

class UiPointerHandler : public Component {
 public:
  // Whether this handler takes events of `type` now; others pass them up the tree.
  virtual bool Handles(UiEventType type) const = 0;
  virtual void OnPointerEvent(const UiPointerEvent& event) = 0;

  // Subclasses that override this must call it.
  void OnDestroy() override;
};

}  // namespace engine
