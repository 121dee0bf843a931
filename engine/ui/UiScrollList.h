#pragma once
// A list scrolled by dragging: its content moves along one axis, glides on after the release
// and springs back into the viewport (the list's own widget). When the content has a
// UiCenterOnChild, the release centres the nearest child instead.
#include "engine/base/Math.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiSpring.h"

namespace engine {

class UiScrollList : public UiPointerHandler {
 public:
  enum class Movement { Horizontal, Vertical };

  Movement movement = Movement::Vertical;
  // How fast the glide after a release dies away (per second).
  float momentumDamping = 6.0f;
  // Keeps the content inside the viewport after a drag.
  bool restrictWithinBounds = true;

  // The moving object (the first child unless set).
  GameObject* content() const;
  void SetContent(GameObject* content) { content_ = content; }
  bool dragging() const { return dragging_; }
  // The axis the list moves on, as a mask: (1, 0) or (0, 1).
  Vec2 axis() const;

  // Moves the content at once, as little as it takes, so that `child` of it is in view.
  void ShowChild(const GameObject& child);

  bool Handles(UiEventType type) const override;
  void OnPointerEvent(const UiPointerEvent& event) override;
  void LateUpdate() override;
  // Fields: "movement" ("horizontal", "vertical"), "content" (object path),
  // "momentumDamping", "restrictWithinBounds".
  void LoadFields(const LayoutFields& fields) override;

 private:
  void Release();
  // How far the content must move along the axis to sit within the viewport.
  float BoundsShift() const;
  void Restrict();

  GameObject* content_ = nullptr;
  bool dragging_ = false;
  bool movedThisFrame_ = false;
  Vec2 velocity_;  // UI units per second along the axis
  UiSpring spring_;
};

}  // namespace engine
