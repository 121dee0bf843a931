#include "garage/NewCarPanel.h"

#include <string>

#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/LanguageText.h"
#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/TweenScale.h"
#include "engine/UiLabel.h"
#include "engine/UiSprite.h"
#include "garage/PanelServices.h"

namespace {

// Language text 2000 + level is a car's name.
constexpr int kCarNameTextBase = 2000;

eventHandlerObj VideoHandler(NewCarPanel* panel) {
  return eventHandlerObj::Bind<&NewCarPanel::ReceiveVideoInfo>(panel);
}

}  // namespace

NewCarPanel::NewCarPanel() {
  RegisterMethod("ButtonVideoGet", [this] { ButtonVideoGet(); });
  RegisterMethod("ButtonClose", [this] { ButtonClose(); });
}

NewCarPanel::~NewCarPanel() {
  if (_instance == this) _instance = nullptr;
}

void NewCarPanel::LoadFields(const engine::LayoutFields& fields) {
  contents = fields.Object("contents");
  effect = fields.Object("effect");
  levelLab = fields.ComponentAt<engine::UiLabel>("levelLab");
  nameLab = fields.ComponentAt<engine::UiLabel>("nameLab");
  carSpr = fields.ComponentAt<engine::UiSprite>("carSpr");
  infoLab = fields.ComponentAt<engine::UiLabel>("infoLab");
  infoLanguageId = fields.Int("infoLanguageId", infoLanguageId);
  addMoneyNum = fields.ComponentAt<engine::UiLabel>("addMoneyNum");
  zhuan = fields.Object("zhuan");
  zhuanSpeed = fields.Float("zhuanSpeed", zhuanSpeed);
}

void NewCarPanel::Awake() {
  _instance = this;
  gameObject().SetActive(false);
}

void NewCarPanel::OnDestroy() {
  if (GameControl* control = GameControl::GetInstance())
    control->RemoveEvent(IEventType::ReceiveVideoInfo, VideoHandler(this));
  if (_instance == this) _instance = nullptr;
}

void NewCarPanel::ButtonOpen(int level) {
  carLevel = level;
  gameObject().SetActive(true);
  if (effect) effect->SetActive(true);
  PlayGarageSound("Music/newcar");
  const std::string number = std::to_string(level);
  if (levelLab) levelLab->SetText("Lv." + number);
  if (nameLab) nameLab->SetText("Lv." + number + " " + LanguageText(kCarNameTextBase + level));
  if (carSpr) carSpr->SetSpriteName(number);
  static const Row kNone;
  const auto found = GameData::shopData.find(level);
  const Row& row = found == GameData::shopData.end() ? kNone : found->second;
  if (infoLab) infoLab->SetText(LanguageText(infoLanguageId) + Field(row, ShopCol::speedBonus));
  if (addMoneyNum) addMoneyNum->SetText("x " + ValueTools::long2show(FieldInt64(row, ShopCol::newCarReward)));
  if (auto* open = contents ? contents->GetComponent<engine::TweenScale>() : nullptr) open->PlayForward();
}

void NewCarPanel::Update() {
  if (!zhuan) return;
  z += engine::Time::deltaTime * zhuanSpeed;
  zhuan->transform().SetLocalEulerAngles({0, 0, z});
}

void NewCarPanel::ButtonVideoGet() {
  PlayGarageSound("Music/ButtonClick");
  AskForRewardedVideo(VideoHandler(this));
}

void NewCarPanel::ReceiveVideoInfo(const EventArgs& objs) {
  if (!VideoEarned(objs)) return;
  {
    const auto transaction = SaveManager::Transaction();
    GetDiamond();
  }
  ButtonClose();
}

void NewCarPanel::GetDiamond() {
  GameData& data = GameData::instance();
  const auto found = GameData::shopData.find(carLevel);
  if (found == GameData::shopData.end()) return;
  data.setGold(data.gold() + FieldInt64(found->second, ShopCol::newCarReward));
}

void NewCarPanel::ButtonClose() {
  auto* open = contents ? contents->GetComponent<engine::TweenScale>() : nullptr;
  if (!open) {
    TweenClose();
    return;
  }
  // A second tap while closing must not leave a callback behind for the next opening.
  if (!open->onFinished.Contains(theButtonClickEvent))
    theButtonClickEvent = open->onFinished.Add([this] { TweenClose(); });
  open->PlayReverse();
}

void NewCarPanel::TweenClose() {
  if (effect) effect->SetActive(false);
  if (auto* open = contents ? contents->GetComponent<engine::TweenScale>() : nullptr)
    open->onFinished.Remove(theButtonClickEvent);
  theButtonClickEvent = 0;
  gameObject().SetActive(false);
}
