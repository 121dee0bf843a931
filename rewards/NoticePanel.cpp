/*
 * Shows short messages from two sources, the notice hook and the save store's failure callback, as
 * well as from direct callers. Awake claims the shared instance and sets the notice hook, Start
 * hides the toast and begins listening for failures, and the id form of Show looks up its text and
 * passes it to the text form.
 */
#include "rewards/NoticePanel.h"

#include "core/Feedback.h"
#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"

NoticePanel::NoticePanel() {
  RegisterMethod("Close", [this] { Close(); });
}

NoticePanel::~NoticePanel() {
  // Only the instance that held the claim removes the callbacks, so destroying a duplicate leaves
  // the live toast connected.
  if (!_instance.Release(this)) return;
  SaveManager::OnWriteFailure(nullptr);
  OnNotice(nullptr);
}

void NoticePanel::Awake() {
  _instance.Claim(this);
  OnNotice([this](int id) { Show(id); });
}

void NoticePanel::Start() {
  gameObject().SetActive(false);
  // Listening only from here, so a failure told at once is not hidden again by this frame.
  if (_instance == this) SaveManager::OnWriteFailure([this] { ShowWriteFailure(); });
}

std::string_view NoticePanel::WriteFailureText(int languageid) {
  return languageid == 1 ? "无法保存进度，请释放存储空间" : "Can't save your progress - free some storage";
}

void NoticePanel::ShowWriteFailure() {
  const GameControl* control = GameControl::GetInstance();
  // Without a controller the language falls back to 2, which gives the English text.
  Show(WriteFailureText(control ? control->languageid : 2));
}

void NoticePanel::Show(int id) {
  auto it = GameData::LanguageData.find(id);
  if (it == GameData::LanguageData.end()) {
    engine::LogError("notice text " + std::to_string(id) + " is not in the Language table");
    return;
  }
  Show(it->second);
}

void NoticePanel::Show(std::string_view str) {
  // Activated first, since the toast is hidden between messages.
  gameObject().SetActive(true);
  if (content) content->SetText(str);
  if (!tweenTrans) return;
  if (auto* pop = tweenTrans->GetComponent<engine::TweenScale>()) pop->PlayForward();
  if (auto* fade = tweenTrans->GetComponent<engine::TweenAlpha>()) {
    // Rewound so that a message arriving during the last one's fade gets a full fade of its own.
    fade->ResetToBeginning();
    fade->PlayForward();
  }
}

void NoticePanel::Close() { gameObject().SetActive(false); }

void NoticePanel::LoadFields(const engine::LayoutFields& fields) {
  tweenTrans = fields.Object("tweenTrans");
  if (engine::GameObject* label = fields.Object("content")) content = label->GetComponent<engine::UiLabel>();
  if (engine::GameObject* backdrop = fields.Object("black"))
    black = backdrop->GetComponent<engine::UiSprite>();
}
