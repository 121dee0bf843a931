#pragma once
// A side-menu entry that opens a screen by its name: a tap calls the operation `operation` of
// the screen `screen` beside the garage. Screens are made after the garage, so the name is
// looked up at the tap; a missing one is an error line and nothing opens.
#include <string>

#include "engine/scene/Component.h"

class MenuEntry : public engine::Component {
 public:
  std::string screen;
  std::string operation = "ButtonOpen";

  void Open();

  // Before the side menu adds its own toggle to the same click.
  void Awake() override;
  // Fields: "screen", "operation".
  void LoadFields(const engine::LayoutFields& fields) override;
};
