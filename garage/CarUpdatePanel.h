#pragma once
// The upgrade offer after every few purchases: the car just bought next to the car one level
// higher, turned into it for a rewarded video, or kept as it is.
#include <cstdint>

#include "core/PopupPanel.h"

class UICarPosition;

class CarUpdatePanel : public PopupPanel<CarUpdatePanel> {
 public:
  CarUpdatePanel();

  // `contents` holds the two cards "left" and "right", each with a position tween and
  // "level", "Car" and "Car/name".
  int32_t levelUpto = 0;
  // The slot that received the bought car.
  UICarPosition* ucp = nullptr;

  // Offers level carId + 1 for the car in `slot`; a top-level car has nothing to offer and
  // the panel stays closed.
  void ButtonOpen(int carId, UICarPosition* slot);
  // The video button, under its own name.
  void ButtonGetUpLevelCar_Video() { ButtonVideoGet(); }
  // What the video earns: the slot's car becomes level levelUpto.
  void LevelUpCar();
  // Keeps the car as bought.
  void ButtonFreeGet();

 protected:
  void PayVideo() override { LevelUpCar(); }

 private:
  void SlideCardsIn();
};
