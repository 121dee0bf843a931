/*
 * Swaps the look of a target widget as the button is disabled and enabled, and turns clicks into
 * onClick. LoadFields only notes a layout's disabled state; Awake applies it through SetIsEnabled,
 * which saves the widget's colour and sprite before overwriting them.
 */
#include "engine/ui/UiButton.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutValues.h"
#include "engine/scene/MethodCall.h"
#include "engine/ui/UiSprite.h"

namespace engine {

UiWidget* UiButton::TargetWidget() const {
  return (target_ ? target_ : &gameObject())->GetComponent<UiWidget>();
}

void UiButton::SetIsEnabled(bool enabled) {
  // Without this return, disabling twice would save the disabled look as the normal one.
  if (isEnabled_ == enabled) return;
  isEnabled_ = enabled;
  UiWidget* widget = TargetWidget();
  // With no widget to recolour, the enabled flag has still changed and still governs clicks.
  if (!widget) return;
  auto* sprite = dynamic_cast<UiSprite*>(widget);
  if (!enabled) {
    normalColor_ = widget->color;
    widget->color = disabledColor;
    if (sprite && !disabledSprite.empty()) {
      normalSprite_ = sprite->spriteName();
      sprite->SetSpriteName(disabledSprite);
    }
    return;
  }
  widget->color = normalColor_;
  if (sprite && !disabledSprite.empty()) sprite->SetSpriteName(normalSprite_);
}

void UiButton::Awake() {
  if (disableOnAwake_) SetIsEnabled(false);
}

bool UiButton::Handles(UiEventType type) const {
  // Press and Release are claimed although OnPointerEvent ignores them, so they stop at the button
  // instead of climbing to a parent.
  return type == UiEventType::Press || type == UiEventType::Release || type == UiEventType::Click;
}

void UiButton::OnPointerEvent(const UiPointerEvent& event) {
  if (event.type == UiEventType::Click && (isEnabled_ || clicksWhenDisabled)) onClick.Invoke();
}

void UiButton::LoadFields(const LayoutFields& fields) {
  const LayoutValues values(fields, gameObject());
  disabledColor = values.ReadColor("disabledColor", disabledColor);
  disabledSprite = fields.String("disabledSprite", disabledSprite);
  clicksWhenDisabled = fields.Bool("clicksWhenDisabled", clicksWhenDisabled);
  if (fields.Has("target")) target_ = fields.Object("target");
  disableOnAwake_ = !fields.Bool("isEnabled", true);
  MethodCall::AddAll(fields, "onClick", gameObject(), onClick);
}

}  // namespace engine
