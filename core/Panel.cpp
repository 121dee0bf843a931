/*
 * Handles the rewarded-video request for screens: the handler is registered before the ad is asked
 * for, so an immediate answer finds it, and OnDestroy removes it so that no event reaches a dead
 * screen.
 */
#include "core/Panel.h"

#include <algorithm>
#include <any>

#include "core/Feedback.h"
#include "core/GameControl.h"
#include "services/SDKManager.h"

bool PanelCore::VideoEarned(const EventArgs& objs) {
  if (objs.empty()) return false;
  // The pointer form of any_cast gives null for another type instead of throwing, so such a result
  // counts as not earned.
  const bool* earned = std::any_cast<bool>(&objs.front());
  return earned && *earned;
}

void PanelCore::PlayClick() { PlayEffect("Music/ButtonClick"); }

void PanelCore::RequestVideo(eventHandlerObj handler) {
  if (std::find(videoHandlers_.begin(), videoHandlers_.end(), handler) == videoHandlers_.end())
    videoHandlers_.push_back(handler);
  if (GameControl* control = GameControl::GetInstance())
    control->AddEvent(IEventType::ReceiveVideoInfo, handler, false);
  if (SDKManager* sdk = SDKManager::instance()) sdk->CallUpAd(1);
}

void PanelCore::OnDestroy() {
  GameControl* control = GameControl::GetInstance();
  if (!control) return;
  for (const eventHandlerObj& handler : videoHandlers_)
    control->RemoveEvent(IEventType::ReceiveVideoInfo, handler);
}
