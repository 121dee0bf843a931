#pragma once
// Hides and shows a whole widget tree. The garage's car view uses it on the yard and its
// buttons: a tap on the view button hides them, and a tap anywhere on `reopen` (a catcher
// shown only while the tree is hidden) brings them back.
#include "engine/scene/Component.h"

class UiRootSwitch : public engine::Component {
 public:
  UiRootSwitch();

  engine::GameObject* uiRoot = nullptr;
  // Shown while the tree is hidden; none when the layout gives none.
  engine::GameObject* reopen = nullptr;

  void Close();
  void Open();

  // Fields: "uiRoot", "reopen" (object paths).
  void LoadFields(const engine::LayoutFields& fields) override;
};
