#pragma once
// Asks before the yard's best car goes on the bin: "Sell Lv.N for X?" with Sell and Keep.
// Other cars sell at once, as the slot decides.
#include <cstdint>
#include <string>

#include "core/PopupPanel.h"

class UICarPosition;

class SellPanel : public PopupPanel<SellPanel> {
 public:
  SellPanel();

  // The slot asked about and the level it held then.
  UICarPosition* ucp = nullptr;
  int level = 0;

  // Whether dropping the car of `slot` on the bin asks first: it is of the yard's highest level.
  static bool AsksFor(const UICarPosition& slot);
  // The question for a car of `level` selling for `gold`, in the game's language.
  static std::string Question(int level, int64_t gold);

  // Asks to sell the car of `slot` on `bin`.
  void ButtonOpen(UICarPosition* slot, engine::GameObject* bin);
  // Sells the car if its slot still holds it, then closes; a second tap sells nothing.
  void ButtonSell();
  // The back key keeps the car, as the Keep button does.
  bool OnBack() override { return ClickCloseButton("Keep"); }

 private:
  engine::GameObject* bin_ = nullptr;
};
