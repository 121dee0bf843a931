#pragma once
// The game's own texts, kept beside the Language table's: a Chinese and an English version,
// the one shown chosen by the controller's languageid (1 Chinese, otherwise English), as the
// table's columns are.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

// The version for the game's language.
std::string_view LocalText(std::string_view chinese, std::string_view english);

// Gives a text label its text in the game's language when the label first shows.
class LocalLabel : public engine::Component {
 public:
  std::string zh;
  std::string en;

  // Sets the label's text now; false without a label.
  bool Apply();

  void Start() override;
  // Fields: "zh", "en".
  void LoadFields(const engine::LayoutFields& fields) override;
};
