#pragma once
// Sells the garage's speed boost for rewarded videos and counts it down once a second for as
// long as the game runs, shown or not: while boost time is left the garage earns twice as fast.
#include <cstdint>
#include <vector>

#include "core/PopupPanel.h"

class TimeSpeedPanel : public PopupPanel<TimeSpeedPanel> {
 public:
  TimeSpeedPanel();

  engine::UiLabel* showTimeLab = nullptr;
  // The bar's segments in order; each stands for up to addTimeSecond seconds.
  std::vector<engine::GameObject*> progressList;
  // Seconds a watched video adds, and the size of one segment.
  int32_t addTimeSecond = 150;

  void ButtonOpen();
  // Grants nothing: notice 905.
  void ButtonFreeGet();
  // Asks for a video without a sound; the panel stays open whatever the answer.
  void ButtonVideoGet();
  void ReceiveVideoInfo(const EventArgs& objs) override;
  // Redraws the time left and the lit segments.
  void Refresh();
  // The one-second countdown.
  void RefreshTime();
  // The garage's boost control: the click, refused during the first-run guide (notice 504).
  void GarageButton();

  void Awake() override;
  void OnDestroy() override;
  // Fields: "showTimeLab" (object path), "progressList" (list of object paths), "addTimeSecond".
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  // The garage's control that opens this panel, "Top/SecondGold".
  engine::CallbackHandle garageButton_ = 0;
};
