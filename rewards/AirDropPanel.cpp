/*
 * Turns hours of garage income into a gold amount, shows it and pays it once. ButtonOpen fixes
 * goldNum and clears paid_, and ButtonFreeGet pays that stored figure, so income that changes
 * while the panel is open does not alter the offer.
 */
#include "rewards/AirDropPanel.h"

#include <cmath>
#include <limits>

#include "core/Feedback.h"
#include "core/TableColumns.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "garage/MainPanel.h"
#include "rewards/GarageReward.h"

namespace {

// The float amount as gold; beyond the 64-bit range (absurd hours) it stops at the largest.
int64_t Truncate(float amount) {
  // Written as a negation so that NaN gives 0 too.
  if (!(amount > 0.0f)) return 0;
  // Just below 2^63, beyond which the cast would be undefined.
  if (amount >= 9.2e18f) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(std::trunc(amount));
}

}  // namespace

AirDropPanel::AirDropPanel() {
  RegisterMethod("ButtonOpen", [this] { ButtonOpen(); });
  RegisterMethod("ButtonFreeGet", [this] { ButtonFreeGet(); });
}

void AirDropPanel::LoadFields(const engine::LayoutFields& fields) {
  rewardGold = fields.ComponentAt<engine::UiLabel>("rewardGold");
  LoadGlow(fields);
}

void AirDropPanel::ButtonOpen() {
  PlayEffect("Music/newcar");
  const float hours = GameData::Basic ? FieldFloat(*GameData::Basic, BasicCol::airDropRewardHours) : 0.0f;
  const MainPanel* garage = MainPanel::instance();
  const float perSecond = static_cast<float>(garage ? garage->secondGold : 0);
  // Two hours at 50 gold a second make 360000.
  goldNum = Truncate(hours * 60.0f * 60.0f * perSecond);
  if (rewardGold) rewardGold->SetText(ValueTools::long2show(goldNum));
  paid_ = false;
  Open();
}

void AirDropPanel::ButtonFreeGet() {
  if (PayOnce(paid_, goldNum)) Close();
}
