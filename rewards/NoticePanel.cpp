#include "rewards/NoticePanel.h"

#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TweenAlpha.h"
#include "engine/TweenScale.h"
#include "engine/UiLabel.h"
#include "engine/UiSprite.h"

NoticePanel::NoticePanel() { RegisterMethod("Close", [this] { Close(); }); }

NoticePanel::~NoticePanel() {
  if (_instance == this) _instance = nullptr;
}

void NoticePanel::Awake() { _instance = this; }

void NoticePanel::Start() { gameObject().SetActive(false); }

void NoticePanel::Show(int id) {
  auto it = GameData::LanguageData.find(id);
  if (it == GameData::LanguageData.end()) {
    engine::LogError("notice text " + std::to_string(id) + " is not in the Language table");
    return;
  }
  Show(it->second);
}

void NoticePanel::Show(std::string_view str) {
  gameObject().SetActive(true);
  if (content) content->SetText(str);
  if (!tweenTrans) return;
  if (auto* pop = tweenTrans->GetComponent<engine::TweenScale>()) pop->PlayForward();
  if (auto* fade = tweenTrans->GetComponent<engine::TweenAlpha>()) {
    fade->ResetToBeginning();
    fade->PlayForward();
  }
}

void NoticePanel::Close() { gameObject().SetActive(false); }

void NoticePanel::LoadFields(const engine::LayoutFields& fields) {
  tweenTrans = fields.Object("tweenTrans");
  if (engine::GameObject* label = fields.Object("content")) content = label->GetComponent<engine::UiLabel>();
  if (engine::GameObject* backdrop = fields.Object("black")) black = backdrop->GetComponent<engine::UiSprite>();
}
