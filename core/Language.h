#pragma once
// Gives a text label its text from the Language table when the label first shows.
#include "engine/scene/Component.h"

class Language : public engine::Component {
 public:
  // Key of the label's text in the Language table.
  int id = 0;

  // Sets the label's text from the table now; false (text unchanged) while the table lacks the id.
  bool Apply();

  void Start() override;
  void LoadFields(const engine::LayoutFields& fields) override;
};
