#pragma once
// Turns the primary pointer into widget events in its frame hook: press, release, click,
// drag start, drag, drag end, drop, drag over and drag out, for the topmost raycast-target
// widget under the pointer. It sits next to the UiRoot and remembers the last object hit.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiRoot.h"

#include <functional>
#include <vector>

namespace engine {

class GameObject;
class UiWidget;

class UiCamera : public Component {
 public:
  // UI units the pointer must travel from the press before a drag starts.
  float dragThreshold = 16.0f;

  // The camera created first and still alive, or nullptr.
  static UiCamera* Current();
  // The object hit by the current camera's last hit test: at the press, during a drag, and
  // at the release (nullptr when the pointer was over no widget). A drag-end handler reads
  // here what the car was dropped on.
  static GameObject* lastHit();
  // The world position of the pointer at the last event.
  static Vec3 lastWorldPosition();

  // The topmost raycast-target widget's object under a screen point, or nullptr.
  GameObject* Raycast(Vec2 screenPixels);
  Vec3 ScreenToWorld(Vec2 screenPixels) const;
  // The object pressed in the gesture going on, and whether it has become a drag.
  GameObject* pressedObject() const;
  bool dragging() const { return dragging_; }

  // While `blocked` answers true (a full-screen video, a debug window under the pointer), new
  // presses are not taken; a gesture already going on still ends normally.
  static void SetInputBlocker(std::function<bool()> blocked);

  // Called as widgets and handlers are destroyed, so no gesture keeps a freed pointer.
  static void Forget(const UiWidget* widget);
  static void Forget(const GameObject* handlerObject);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  // Fields: "dragThreshold".
  void LoadFields(const LayoutFields& fields) override;

 private:
  UiWidget* HitWidget(Vec2 screenPixels);
  void Begin(Vec2 pixels);
  void Track(Vec2 pixels);
  void End(Vec2 pixels);
  // Delivers to the nearest object from `from` upwards with handlers for the event; returns it.
  GameObject* Deliver(GameObject* from, const UiPointerEvent& event);
  void DeliverTo(GameObject& object, const UiPointerEvent& event);
  UiPointerEvent MakeEvent(UiEventType type, Vec2 pixels) const;
  UiRoot* root() const;

  std::vector<UiRoot::Entry> entries_;
  UiWidget* pressWidget_ = nullptr;
  UiWidget* hoverWidget_ = nullptr;
  UiWidget* lastHitWidget_ = nullptr;
  GameObject* dragReceiver_ = nullptr;
  Vec2 pressPixels_;
  Vec2 lastPixels_;
  Vec3 lastWorld_;
  bool pressed_ = false;
  bool dragging_ = false;
};

}  // namespace engine
