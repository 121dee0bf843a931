#include "rewards/GarageReward.h"

#include "garage/MainPanel.h"

void PlayGarageReward() {
  MainPanel* garage = MainPanel::instance();
  if (garage && garage->HasMethod("PlayReward")) garage->CallMethod("PlayReward");
}
