#include "rewards/RewardsComponents.h"

#include "engine/Resources.h"
#include "rewards/AirDropPanel.h"
#include "rewards/NoticePanel.h"
#include "rewards/OfflineRewardPanel.h"
#include "rewards/TimeSpeedPanel.h"

void RegisterRewardsComponents(engine::ComponentRegistry& registry) {
  registry.Register<NoticePanel>("NoticePanel");
  registry.Register<OfflineRewardPanel>("OfflineRewardPanel");
  registry.Register<TimeSpeedPanel>("TimeSpeedPanel");
  registry.Register<AirDropPanel>("AirDropPanel");
}
