#include "rewards/RewardsComponents.h"

#include "engine/Resources.h"
#include "rewards/NoticePanel.h"

void RegisterRewardsComponents(engine::ComponentRegistry& registry) {
  registry.Register<NoticePanel>("NoticePanel");
}
