#pragma once
// Pays hours of the garage's current income (Basic column 2) after the air drop's video.
#include <cstdint>

#include "rewards/GlowPanel.h"

class AirDropPanel : public GlowPanel<AirDropPanel> {
 public:
  AirDropPanel();

  engine::UiLabel* rewardGold = nullptr;
  // The amount worked out at the last opening.
  int64_t goldNum = 0;

  void ButtonOpen();
  // Pays `goldNum` and closes.
  void ButtonFreeGet();

  // Fields: "rewardGold", "guanghui" (object paths), "rotatespeed".
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  // One payout per opening, however often the take button is tapped while it closes.
  bool paid_ = true;
};
