#include "garage/CarUpdatePanel.h"

#include <string>

#include "core/GameControl.h"
#include "core/GameTables.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TweenPosition.h"
#include "engine/TweenScale.h"
#include "engine/UiLabel.h"
#include "engine/UiSprite.h"
#include "garage/MainPanel.h"
#include "garage/PanelServices.h"

namespace {

eventHandlerObj VideoHandler(CarUpdatePanel* panel) {
  return eventHandlerObj::Bind<&CarUpdatePanel::ReceiveVideoInfo>(panel);
}

void SetLabel(engine::GameObject& card, std::string_view path, const std::string& text) {
  engine::GameObject* o = card.Find(path);
  if (auto* label = o ? o->GetComponent<engine::UiLabel>() : nullptr) label->SetText(text);
}

void FillCard(engine::GameObject& card, int level) {
  const std::string number = std::to_string(level);
  SetLabel(card, "level", "Lv." + number);
  engine::GameObject* picture = card.FindChild("Car");
  if (auto* sprite = picture ? picture->GetComponent<engine::UiSprite>() : nullptr) sprite->SetSpriteName(number);
  SetLabel(card, "Car/name", Field(GameData::shopData.at(level), 1));
}

}  // namespace

CarUpdatePanel::CarUpdatePanel() : closeCallback_([this] { TweenClose(); }) {
  RegisterMethod("ButtonGetUpLevelCar_Video", [this] { ButtonGetUpLevelCar_Video(); });
  RegisterMethod("ButtonFreeGet", [this] { ButtonFreeGet(); });
  RegisterMethod("ButtonClose", [this] { ButtonClose(); });
}

CarUpdatePanel::~CarUpdatePanel() {
  if (_instance == this) _instance = nullptr;
}

void CarUpdatePanel::LoadFields(const engine::LayoutFields& fields) { contents = fields.Object("contents"); }

void CarUpdatePanel::Awake() {
  _instance = this;
  gameObject().SetActive(false);
}

void CarUpdatePanel::OnDestroy() {
  if (GameControl* control = GameControl::GetInstance()) {
    control->RemoveEvent(IEventType::ReceiveVideoInfo, VideoHandler(this));
  }
  if (_instance == this) _instance = nullptr;
}

void CarUpdatePanel::ButtonOpen(int carId, UICarPosition* slot) {
  if (!GameData::shopData.contains(carId + 1)) return;
  levelUpto = carId + 1;
  ucp = slot;
  for (const char* side : {"left", "right"}) {
    engine::GameObject* card = contents ? contents->FindChild(side) : nullptr;
    if (!card) continue;
    FillCard(*card, side[0] == 'l' ? carId : levelUpto);
    if (auto* slide = card->GetComponent<engine::TweenPosition>()) card->transform().localPosition = slide->from;
  }
  gameObject().SetActive(true);
  auto* open = contents ? contents->GetComponent<engine::TweenScale>() : nullptr;
  if (!open) return;
  open->PlayForward();
  // The cards slide in once the panel has opened; one such callback is ever kept.
  if (open->onFinished.size() == 1) open->onFinished.RemoveFirst();
  open->onFinished.Add([this] { SlideCardsIn(); });
}

void CarUpdatePanel::SlideCardsIn() {
  for (const char* side : {"left", "right"}) {
    engine::GameObject* card = contents->FindChild(side);
    if (card) Replay(card->GetComponent<engine::TweenPosition>());
  }
}

void CarUpdatePanel::ButtonGetUpLevelCar_Video() {
  PlayGarageSound("Music/ButtonClick");
  AskForRewardedVideo(VideoHandler(this));
}

void CarUpdatePanel::ReceiveVideoInfo(const EventArgs& objs) {
  if (!VideoEarned(objs)) return;
  LevelUpCar();
  Close();
}

void CarUpdatePanel::LevelUpCar() {
  MainPanel* garage = MainPanel::instance();
  if (garage && ucp) garage->SetCar(levelUpto, ucp);
}

void CarUpdatePanel::ButtonFreeGet() {
  PlayGarageSound("Music/BuyCar");
  Close();
}

void CarUpdatePanel::ButtonClose() {
  PlayGarageSound("Music/ButtonClick");
  Close();
}

void CarUpdatePanel::Close() {
  auto* open = contents ? contents->GetComponent<engine::TweenScale>() : nullptr;
  if (!open) {
    TweenClose();
    return;
  }
  if (!open->onFinished.Contains(theButtonClickEvent)) theButtonClickEvent = open->onFinished.Add(closeCallback_);
  open->PlayReverse();
}

void CarUpdatePanel::TweenClose() {
  if (auto* open = contents ? contents->GetComponent<engine::TweenScale>() : nullptr) {
    open->onFinished.Remove(theButtonClickEvent);
  }
  theButtonClickEvent = 0;
  gameObject().SetActive(false);
}
