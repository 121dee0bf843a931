#include "garage/PanelServices.h"

#include <any>

#include "core/AudioManager.h"
#include "core/GameControl.h"
#include "engine/Tween.h"
#include "rewards/NoticePanel.h"
#include "services/SDKManager.h"

void PlayGarageSound(std::string_view path) {
  if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(path, true);
}

void ShowNotice(int id) {
  if (NoticePanel* notice = NoticePanel::instance()) notice->Show(id);
}

void AskForRewardedVideo(eventHandlerObj handler) {
  if (GameControl* control = GameControl::GetInstance())
    control->AddEvent(IEventType::ReceiveVideoInfo, handler, false);
  if (SDKManager* sdk = SDKManager::instance()) sdk->CallUpAd(1);
}

bool VideoEarned(const EventArgs& objs) {
  if (objs.empty()) return false;
  const bool* earned = std::any_cast<bool>(&objs.front());
  return earned && *earned;
}

void Replay(engine::Tween* tween) {
  if (!tween) return;
  tween->PlayForward();
  tween->ResetToBeginning();
}
