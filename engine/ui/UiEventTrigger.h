#pragma once
// Callback lists for every pointer event on its object's widgets (or those below that have
// no handler of their own). It takes only the kinds of event that have callbacks, so a
// drag on a trigger with click callbacks only still reaches a scroll list above it.
#include "engine/base/CallbackList.h"
#include "engine/ui/UiPointerHandler.h"

namespace engine {

class UiEventTrigger : public UiPointerHandler {
 public:
  CallbackList<> onClick;
  CallbackList<> onPress;
  CallbackList<> onRelease;
  CallbackList<> onDragStart;
  CallbackList<Vec2> onDrag;  // UI units moved
  CallbackList<> onDragEnd;
  // The argument is the object the drag started on.
  CallbackList<GameObject*> onDrop;
  CallbackList<GameObject*> onDragOver;
  CallbackList<GameObject*> onDragOut;

  bool Handles(UiEventType type) const override;
  void OnPointerEvent(const UiPointerEvent& event) override;
  // Fields: "onClick", "onPress", "onRelease", "onDragStart", "onDrag", "onDragEnd",
  // "onDrop", "onDragOver", "onDragOut", each a list of calls by name.
  void LoadFields(const LayoutFields& fields) override;
};

}  // namespace engine
