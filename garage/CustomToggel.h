#pragma once
// A two-state switch: an "on" and an "off" background and a knob that sits at the matching
// end. Setting a state always raises its event, also when the switch already was in it.
#include "engine/base/CallbackList.h"
#include "engine/scene/Component.h"

namespace engine {
class UiSprite;
}

class CustomToggel : public engine::Component {
 public:
  CustomToggel();

  engine::UiSprite* openTran = nullptr;
  engine::UiSprite* closeTran = nullptr;
  engine::UiSprite* buttonTran = nullptr;
  engine::CallbackList<> OnToggelOpenEvent;
  engine::CallbackList<> OnToggelCloseEvent;
  // Inset of the knob from the background's edge.
  float offset = 0.0f;
  bool open = false;

  void Troggle2(bool open);
  // Flips the state (the switch's tap).
  void Troggle();
  void Open();
  void Close();

  // Shows the layout's state; raises nothing.
  void Awake() override;
  // Fields: "openTran", "closeTran", "buttonTran" (object paths), "offset", "open",
  // "OnToggelOpenEvent" and "OnToggelCloseEvent" (calls by name).
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  void Show();
};
