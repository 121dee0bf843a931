#pragma once
// The gift-card cash balance in dollars; cashing it congratulates from 100 on, else says how
// much is missing.
#include "core/PopupPanel.h"
#include "engine/base/Color.h"

class CardPanel : public PopupPanel<CardPanel> {
 public:
  CardPanel();

  engine::UiLabel* money = nullptr;
  // The "not enough" line; carries an alpha tween.
  engine::UiLabel* hint = nullptr;

  void ButtonOpen();
  void ButtonGet();
  // Hides the hint at once and closes, without a sound.
  void ButtonClose() override;

  // Fields: "money", "hint" (object paths).
  void LoadFields(const engine::LayoutFields& fields) override;

  static constexpr float kCashOut = 100.0f;

 private:
  // The hint's colour in the layout.
  engine::Color hintColor_;
};
