#pragma once
// The gold the garage made while the game was away: offered at start-up and on coming back to
// the foreground once the player was away at least the configured minimum, free or doubled
// for a rewarded video.
#include <cstdint>

#include "core/PopupPanel.h"

class OfflineRewardPanel : public PopupPanel<OfflineRewardPanel> {
 public:
  OfflineRewardPanel();

  engine::UiLabel* rewardGold = nullptr;
  // The amount worked out by the last opening.
  int64_t goldNum = 0;

  // Works out the time away and shows the panel when enough is due; see the .cpp.
  void ButtonOpen();
  // Pays `goldNum`.
  void ButtonFreeGet();
  // A watched video pays twice `goldNum` and closes the panel.
  void ReceiveVideoInfo(const EventArgs& objs) override;
  // Shows the child "VideotButton" of `contents` only while a rewarded video is ready.
  void refeshVideo();

  // Fields: "rewardGold" (object path).
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  // One payout per opening: a second tap while the panel closes, or a late video answer,
  // pays nothing more.
  bool paid_ = true;
};
