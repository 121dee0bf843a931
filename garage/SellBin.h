#pragma once
// The bin's price tag: while a dragged car is over the bin, the bin shows what selling it
// pays ("Price", "+X") in place of its caption ("Label").
#include <cstdint>

#include "engine/ui/UiPointerHandler.h"

namespace engine {
class UiLabel;
}

class SellBin : public engine::UiPointerHandler {
 public:
  // Shows "+gold" on the bin.
  void ShowSale(int64_t gold);
  // Back to the caption.
  void HideSale();

  bool Handles(engine::UiEventType type) const override;
  void OnPointerEvent(const engine::UiPointerEvent& event) override;
  void Awake() override;

 private:
  engine::GameObject* caption_ = nullptr;
  engine::UiLabel* price_ = nullptr;
  // The amount shown, so hovering over the bin builds its text once.
  int64_t shown_ = -1;
};
