/*
 * Ties eight component classes, the reward panels and the gift card sprite, to the text keys a
 * registry knows them by. One call fills the registry it is given. The key is a separate string,
 * so renaming a class does not change it.
 */
#include "rewards/RewardsComponents.h"

#include "engine/scene/Resources.h"
#include "rewards/AirDropPanel.h"
#include "rewards/CardPanel.h"
#include "rewards/GetBonusPanel.h"
#include "rewards/GiftCardSprite.h"
#include "rewards/NoticePanel.h"
#include "rewards/OfflineRewardPanel.h"
#include "rewards/TimeSpeedPanel.h"
#include "rewards/TurntableRewardPanel.h"

void RegisterRewardsComponents(engine::ComponentRegistry& registry) {
  registry.Register<NoticePanel>("NoticePanel");
  registry.Register<OfflineRewardPanel>("OfflineRewardPanel");
  registry.Register<TimeSpeedPanel>("TimeSpeedPanel");
  registry.Register<AirDropPanel>("AirDropPanel");
  registry.Register<GetBonusPanel>("GetBonusPanel");
  registry.Register<CardPanel>("CardPanel");
  registry.Register<GiftCardSprite>("GiftCardSprite");
  registry.Register<TurntableRewardPanel>("TurntableRewardPanel");
}
