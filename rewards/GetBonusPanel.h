#pragma once
// The cash a race's gift card was worth: a random 1.00 to 3.00 into the gift-card balance,
// after which the card flies away to the cash card panel.
#include "rewards/GlowPanel.h"

class GetBonusPanel : public GlowPanel<GetBonusPanel> {
 public:
  GetBonusPanel();

  // The card image that flies away; carries a position and a scale tween.
  engine::GameObject* card = nullptr;
  engine::UiLabel* money = nullptr;
  // The amount offered, with two decimals.
  float getmoney = 0.0f;

  // Draws a new amount and shows the panel.
  void ButtonOpen();
  // Adds the amount to the gift-card cash, clears the waiting card and flies the card away.
  void ButtonGet();
  void PlayAv();
  // Closes without paying or a sound.
  void ButtonClose() override;

  // Fields: "card", "money", "guanghui" (object paths), "rotatespeed".
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  void FlightDone();
  // One payout per opening.
  bool paid_ = true;
};
