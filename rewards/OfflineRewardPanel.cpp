#include "rewards/OfflineRewardPanel.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "core/TableColumns.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "garage/MainPanel.h"
#include "rewards/GarageReward.h"
#include "services/AdManager.h"

namespace {

// A stored clock value; damaged text counts as none (0) and is logged.
int64_t StoredMillis(std::string_view key) {
  const std::string text = SaveManager::LoadString(key, "0");
  if (text.empty()) return 0;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    engine::LogError(std::string(key) + " is not a clock value: " + text);
    return 0;
  }
  return value;
}

}  // namespace

OfflineRewardPanel::OfflineRewardPanel() {
  scaleOnWideScreen = true;
  RegisterMethod("ButtonOpen", [this] { ButtonOpen(); });
  RegisterMethod("ButtonFreeGet", [this] { ButtonFreeGet(); });
  RegisterMethod("refeshVideo", [this] { refeshVideo(); });
}

void OfflineRewardPanel::LoadFields(const engine::LayoutFields& fields) {
  rewardGold = fields.ComponentAt<engine::UiLabel>("rewardGold");
}

void OfflineRewardPanel::ButtonOpen() {
  if (!GameData::configData) return;
  const int minimum = FieldInt(*GameData::configData, ConfigCol::offlineMinMinutes);
  const int maximum = FieldInt(*GameData::configData, ConfigCol::offlineCapMinutes);
  const int64_t last = StoredMillis(StoredKey::lastOnlineTime);
  const int64_t lastReward = StoredMillis(StoredKey::lastRewardOnlineTime);
  const int64_t now = engine::Clock().NowMillis();
  // The clock was set back: nothing is paid and nothing moves, so setting it forward again
  // gains nothing either.
  if (lastReward != 0 && lastReward > now) return;
  SaveManager::Save(StoredKey::lastRewardOnlineTime, std::to_string(now));
  if (last == 0) return;
  // A damaged leave time far in the past (INT64_MIN) counts as the longest time away.
  int64_t elapsed = 0;
  if (__builtin_sub_overflow(now, last, &elapsed))
    elapsed = last < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  if (elapsed < int64_t{minimum} * 60000) return;
  // Float seconds, truncated, as the stored minutes are counted.
  const float seconds = static_cast<float>(elapsed) * 0.001f;
  const int64_t low = int64_t{minimum} * 60;
  const int64_t high = std::max(low, int64_t{maximum} * 60);
  // Compared before truncating: a float beyond the 32-bit range has no integer to become.
  int64_t counted = high;
  if (seconds <= static_cast<float>(low)) {
    counted = low;
  } else if (seconds < static_cast<float>(high)) {
    counted = std::clamp(static_cast<int64_t>(static_cast<int32_t>(seconds)), low, high);
  }
  const MainPanel* garage = MainPanel::instance();
  goldNum = (garage ? garage->secondGold : 0) * counted;
  if (rewardGold) rewardGold->SetText(ValueTools::long2show(goldNum));
  paid_ = false;
  Open();
}

void OfflineRewardPanel::ButtonFreeGet() {
  if (PayOnce(paid_, goldNum)) Close();
}

void OfflineRewardPanel::ReceiveVideoInfo(const EventArgs& objs) {
  if (!VideoEarned(objs)) return;
  // Compared with half the maximum because doubling first could overflow; goldNum itself keeps the
  // single amount.
  const int64_t doubled =
      goldNum > std::numeric_limits<int64_t>::max() / 2 ? std::numeric_limits<int64_t>::max() : goldNum * 2;
  if (PayOnce(paid_, doubled)) ButtonClose();
}

void OfflineRewardPanel::refeshVideo() {
  engine::GameObject* button = contents ? contents->FindChild("VideotButton") : nullptr;
  if (button) button->SetActive(AdManager::instance().hasVideo);
}
