#pragma once
// Shows one of three prizes with a take button that plays the garage's coin animation; it
// grants nothing itself. Opened by tapping the garage's car on its turntable.
#include "rewards/GlowPanel.h"

namespace engine {
class UiButton;
}

class TurntableRewardPanel : public GlowPanel<TurntableRewardPanel> {
 public:
  TurntableRewardPanel();

  // The take control.
  engine::UiButton* getButton = nullptr;

  void ButtonOpen();
  // Shows prize icon `index` (0 to 2), the children of "contents/icon", and hides the others.
  void UpdateIcon(int index);
  void ButtonFreeGet();
  // The garage's turntable: the click, refused during the first-run guide (notice 504), else
  // a prize drawn at random.
  void GarageButton();

  void Awake() override;
  void OnDestroy() override;
  // Fields: "getButton", "guanghui" (object paths), "rotatespeed".
  void LoadFields(const engine::LayoutFields& fields) override;

  static constexpr int kPrizes = 3;

 private:
  engine::CallbackHandle garageButton_ = 0;
};
