/*
 * Raises the callbacks of a rewarded video in a fixed order, the reward before the close, and
 * counts recorded calls by their exact text.
 */
#include "services/ScriptedMediationSdk.h"

#include <algorithm>

void ScriptedMediationSdk::PlayVideo(bool earned, bool clicked) {
  onWillOpen.Invoke("reward_1", "will open");
  if (clicked) onClicked.Invoke("reward_1", "clicked");
  if (earned) onRewardGiven.Invoke("reward_1", "reward given");
  onClosed.Invoke("reward_1", "closed");
}

int ScriptedMediationSdk::Count(std::string_view call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}
