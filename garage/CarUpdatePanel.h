#pragma once
// The upgrade offer after every few purchases: the car just bought next to the car one level
// higher, turned into it for a rewarded video, or kept as it is.
#include <cstdint>
#include <functional>

#include "core/EventTypes.h"
#include "engine/CallbackList.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}  // namespace engine

class UICarPosition;

class CarUpdatePanel : public engine::Component {
 public:
  CarUpdatePanel();
  ~CarUpdatePanel() override;

  static CarUpdatePanel* instance() { return _instance; }

  // The body; its scale tween opens and closes the panel. Its children "left" and "right"
  // are the two cards, each with a position tween and "level", "Car" and "Car/name".
  engine::GameObject* contents = nullptr;
  int32_t levelUpto = 0;
  // The slot that received the bought car.
  UICarPosition* ucp = nullptr;
  engine::CallbackHandle theButtonClickEvent = 0;

  // Offers level carId + 1 for the car in `slot`; a top-level car has nothing to offer and
  // the panel stays closed.
  void ButtonOpen(int carId, UICarPosition* slot);
  void ButtonGetUpLevelCar_Video();
  void ReceiveVideoInfo(const EventArgs& objs);
  void LevelUpCar();
  // Keeps the car as bought.
  void ButtonFreeGet();
  void ButtonClose();
  void TweenClose();

  void Awake() override;
  void OnDestroy() override;
  // Fields: "contents" (object path).
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  static inline CarUpdatePanel* _instance = nullptr;

  void Close();
  void SlideCardsIn();

  // The closing callback, made once and added again at every close.
  std::function<void()> closeCallback_;
};
