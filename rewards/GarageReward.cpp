/*
 * Credits gold for reward panels: PayOnce sets the caller's flag first, then plays the sound, adds
 * the gold through PayGold and starts the garage's animation.
 */
#include "rewards/GarageReward.h"

#include <limits>

#include "core/Feedback.h"
#include "data/GameData.h"
#include "garage/MainPanel.h"

void PlayGarageReward() {
  MainPanel* garage = MainPanel::instance();
  if (garage && garage->HasMethod("PlayReward")) garage->CallMethod("PlayReward");
}

void PayGold(int64_t amount) {
  GameData& data = GameData::instance();
  const int64_t gold = data.gold();
  // A negative balance counts as 0 here, since subtracting it from the maximum would itself
  // overflow.
  const int64_t room = std::numeric_limits<int64_t>::max() - (gold > 0 ? gold : 0);
  data.setGold(gold + (amount > room ? room : amount));
}

bool PayOnce(bool& paid, int64_t amount) {
  if (paid) return false;
  paid = true;
  PlayEffect("Music/BuyCar");
  PayGold(amount);
  PlayGarageReward();
  return true;
}
