/*
 * Connects pointer events to callback lists that a layout can fill. LoadFields puts the calls
 * named in the layout into one list per event kind, Handles reports a kind as taken while its list
 * holds something, and OnPointerEvent runs that list. The lists are the only state, so filling or
 * emptying one changes at once which events the object takes.
 */
#include "engine/ui/UiEventTrigger.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/MethodCall.h"

namespace engine {

bool UiEventTrigger::Handles(UiEventType type) const {
  switch (type) {
    case UiEventType::Click:
      return !onClick.empty();
    case UiEventType::Press:
      return !onPress.empty();
    case UiEventType::Release:
      return !onRelease.empty();
    case UiEventType::DragStart:
      return !onDragStart.empty();
    case UiEventType::Drag:
      return !onDrag.empty();
    case UiEventType::DragEnd:
      return !onDragEnd.empty();
    case UiEventType::Drop:
      return !onDrop.empty();
    case UiEventType::DragOver:
      return !onDragOver.empty();
    case UiEventType::DragOut:
      return !onDragOut.empty();
  }
  // Reached only by a value without a case above, so a new event kind counts as not handled until
  // it is added here and in OnPointerEvent.
  return false;
}

void UiEventTrigger::OnPointerEvent(const UiPointerEvent& event) {
  switch (event.type) {
    case UiEventType::Click:
      onClick.Invoke();
      break;
    case UiEventType::Press:
      onPress.Invoke();
      break;
    case UiEventType::Release:
      onRelease.Invoke();
      break;
    case UiEventType::DragStart:
      onDragStart.Invoke();
      break;
    case UiEventType::Drag:
      onDrag.Invoke(event.delta);
      break;
    case UiEventType::DragEnd:
      onDragEnd.Invoke();
      break;
    case UiEventType::Drop:
      // Drop, DragOver and DragOut pass on the object where the gesture began, since it can be
      // another one than this trigger's.
      onDrop.Invoke(event.pressed);
      break;
    case UiEventType::DragOver:
      onDragOver.Invoke(event.pressed);
      break;
    case UiEventType::DragOut:
      onDragOut.Invoke(event.pressed);
      break;
  }
}

void UiEventTrigger::LoadFields(const LayoutFields& fields) {
  GameObject& self = gameObject();
  MethodCall::AddAll(fields, "onClick", self, onClick);
  MethodCall::AddAll(fields, "onPress", self, onPress);
  MethodCall::AddAll(fields, "onRelease", self, onRelease);
  MethodCall::AddAll(fields, "onDragStart", self, onDragStart);
  MethodCall::AddAll(fields, "onDrag", self, onDrag);
  MethodCall::AddAll(fields, "onDragEnd", self, onDragEnd);
  MethodCall::AddAll(fields, "onDrop", self, onDrop);
  MethodCall::AddAll(fields, "onDragOver", self, onDragOver);
  MethodCall::AddAll(fields, "onDragOut", self, onDragOut);
}

}  // namespace engine
