#include "garage/CarUpdatePanel.h"

#include <string>

#include "core/Feedback.h"
#include "core/GameTables.h"
#include "core/LanguageText.h"
#include "core/TextIds.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"
#include "garage/UICarPosition.h"

namespace {

// Language text 2000 + level is a car's name.
// "Watch a video to go up one level".

void SetLabel(engine::GameObject& card, std::string_view path, const std::string& text) {
  engine::GameObject* o = card.Find(path);
  if (auto* label = o ? o->GetComponent<engine::UiLabel>() : nullptr) label->SetText(text);
}

void FillCard(engine::GameObject& card, int level) {
  const std::string number = std::to_string(level);
  SetLabel(card, "level", "Lv." + number);
  engine::GameObject* picture = card.FindChild("Car");
  if (auto* sprite = picture ? picture->GetComponent<engine::UiSprite>() : nullptr)
    sprite->SetSpriteName(number);
  // The language table's name, as the new-car panel shows it.
  SetLabel(card, "Car/name", LanguageText(TextId::carNameBase + level));
}

// A long caption of words reads larger on two lines than shrunk onto one: the space nearest
// the middle becomes the break. A text without spaces (Chinese) or short enough stays.
std::string OnTwoLines(const std::string& text) {
  constexpr size_t kOneLine = 18;
  if (text.size() <= kOneLine || text.find('\n') != std::string::npos) return text;
  const size_t middle = text.size() / 2;
  const auto away = [middle](size_t i) { return i > middle ? i - middle : middle - i; };
  size_t best = std::string::npos;
  for (size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1)) {
    if (best == std::string::npos || away(i) < away(best)) best = i;
  }
  if (best == std::string::npos) return text;
  std::string twoLines = text;
  twoLines[best] = '\n';
  return twoLines;
}

}  // namespace

CarUpdatePanel::CarUpdatePanel() {
  RegisterMethod("ButtonGetUpLevelCar_Video", [this] { ButtonGetUpLevelCar_Video(); });
  RegisterMethod("ButtonFreeGet", [this] { ButtonFreeGet(); });
}

void CarUpdatePanel::ButtonOpen(int carId, UICarPosition* slot) {
  if (!GameData::shopData.contains(carId + 1)) return;
  levelUpto = carId + 1;
  ucp = slot;
  for (const char* side : {"left", "right"}) {
    engine::GameObject* card = contents ? contents->FindChild(side) : nullptr;
    if (!card) continue;
    FillCard(*card, side[0] == 'l' ? carId : levelUpto);
    if (auto* slide = card->GetComponent<engine::TweenPosition>())
      card->transform().localPosition = slide->from;
  }
  if (engine::GameObject* caption = contents ? contents->Find("Video/Label") : nullptr) {
    if (auto* label = caption->GetComponent<engine::UiLabel>()) {
      const std::string text = LanguageText(TextId::videoUpgradeButton);
      label->SetText(OnTwoLines(text.empty() ? label->text() : text));
    }
  }
  engine::TweenScale* open = Open();
  if (!open) return;
  // The cards slide in once the panel has opened; one such callback is ever kept.
  if (open->onFinished.size() == 1) open->onFinished.RemoveFirst();
  open->onFinished.Add([this] { SlideCardsIn(); });
}

void CarUpdatePanel::SlideCardsIn() {
  for (const char* side : {"left", "right"}) {
    engine::GameObject* card = contents->FindChild(side);
    if (card) engine::Replay(card->GetComponent<engine::TweenPosition>());
  }
}

void CarUpdatePanel::LevelUpCar() {
  MainPanel* garage = MainPanel::instance();
  if (!garage || !ucp) return;
  // A merge still playing on the slot would show its own level over the reward later.
  ucp->FinishMerge();
  garage->SetCar(levelUpto, ucp);
}

void CarUpdatePanel::ButtonFreeGet() {
  PlayEffect("Music/BuyCar");
  Close();
}
