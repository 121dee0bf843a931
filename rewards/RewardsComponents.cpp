#include "rewards/RewardsComponents.h"

#include "engine/Resources.h"
#include "rewards/NoticePanel.h"
#include "rewards/OfflineRewardPanel.h"

void RegisterRewardsComponents(engine::ComponentRegistry& registry) {
  registry.Register<NoticePanel>("NoticePanel");
  registry.Register<OfflineRewardPanel>("OfflineRewardPanel");
}
