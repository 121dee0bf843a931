#pragma once
// A button: raises onClick when clicked while enabled. Disabled, it still catches the pointer
// and shows the disabled colour (and sprite, if given) on its target widget; enabling it
// again restores the look it had.
#include "engine/base/CallbackList.h"
#include "engine/base/Color.h"
#include "engine/ui/UiPointerHandler.h"

#include <string>

namespace engine {

class UiWidget;

class UiButton : public UiPointerHandler {
 public:
  CallbackList<> onClick;
  Color disabledColor{0.55f, 0.55f, 0.55f, 1.0f};
  // Empty: the sprite stays when disabled.
  std::string disabledSprite;
  // Disabled, it only looks off: clicks still go through, so its handler can tell why.
  bool clicksWhenDisabled = false;

  bool isEnabled() const { return isEnabled_; }
  void SetIsEnabled(bool enabled);
  // The widget that shows the look; nullptr for the button's own.
  void SetTarget(GameObject* target) { target_ = target; }

  bool Handles(UiEventType type) const override;
  void OnPointerEvent(const UiPointerEvent& event) override;
  // Fields: "isEnabled", "disabledColor", "disabledSprite", "clicksWhenDisabled", "target"
  // (object path), "onClick" (calls by name).
  void LoadFields(const LayoutFields& fields) override;
  void Awake() override;

 private:
  UiWidget* TargetWidget() const;

  bool isEnabled_ = true;
  // A layout's "isEnabled": false waits until the target widget has read its own fields.
  bool disableOnAwake_ = false;
  GameObject* target_ = nullptr;
  Color normalColor_;
  std::string normalSprite_;
};

}  // namespace engine
