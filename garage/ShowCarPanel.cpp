/*
 * Builds a gallery of car cards and lets the player pick the race car. Awake clones the cards,
 * Start moves the panel out of view for its first layout, and AutoClose ends that phase and hides
 * it. ButtonOpen repaints the cards against the highest car and centres one; the list then reports
 * through OnCenter, which passes a new card to Select. Select keeps the card in lastSelect, and
 * ButtonUse saves its level as the chosen car.
 */
#include "garage/ShowCarPanel.h"

#include <exception>
#include <string>

#include "core/Feedback.h"
#include "core/GameTables.h"
#include "core/Language.h"
#include "core/LanguageText.h"
#include "core/TableColumns.h"
#include "core/TextIds.h"
#include "data/GameData.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCenterOnChild.h"
#include "engine/ui/UiGrid.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"

namespace {

// Language text 2000 + level is a car's name.

engine::UiSprite* SpriteOf(engine::GameObject* o) {
  return o ? o->GetComponent<engine::UiSprite>() : nullptr;
}
engine::UiLabel* LabelOf(engine::GameObject* o) { return o ? o->GetComponent<engine::UiLabel>() : nullptr; }

void SetFrame(engine::GameObject& card, const char* frame) {
  if (engine::UiSprite* sprite = SpriteOf(card.FindChild("Sprite"))) sprite->SetSpriteName(frame);
}

}  // namespace

ShowCarPanel::ShowCarPanel() {
  RegisterMethod("ButtonUse", [this] { ButtonUse(); });
  RegisterMethod("AutoClose", [this] { AutoClose(); });
  RegisterMethod("OnSelectFinish", [this] { OnSelectFinish(); });
}

void ShowCarPanel::LoadFields(const engine::LayoutFields& fields) {
  if (engine::GameObject* o = fields.Object("grid")) grid = o->GetComponent<engine::UiGrid>();
  useTrans = fields.Object("useTrans");
  if (engine::GameObject* o = fields.Object("button")) button = o->GetComponent<engine::UiButton>();
}

// Card names are zero-based, so "4" is level 5. A name that does not start with a number, or
// overflows int, gives 0.
int ShowCarPanel::LevelOf(const engine::GameObject& card) {
  try {
    return std::stoi(card.name()) + 1;
  } catch (const std::exception&) {
    return 0;
  }
}

void ShowCarPanel::Awake() {
  Panel::Awake();
  if (!grid) return;
  engine::GameObject& list = grid->gameObject();
  centerSnap = list.GetComponent<engine::UiCenterOnChild>();
  const size_t n = GameData::shopData.size();
  if (list.childCount() > 0) {
    engine::GameObject& first = *list.child(0);
    engine::Engine& engine = engine::Engine::Current();
    while (list.childCount() < n) {
      engine::GameObject* copy = engine.resources().Clone(first, engine.scene(), &list);
      if (!copy) break;
      // LevelOf and the CenterOn calls depend on this name; the count already includes the copy,
      // so the second card is "1".
      copy->SetName(std::to_string(list.childCount() - 1));
      copy->transform().localPosition = {0, 0, 0};
      copy->transform().localScale = first.transform().localScale;
    }
  }
  for (size_t i = 0; i < list.childCount(); ++i) list.child(i)->SetActive(i < n);
  if (centerSnap) {
    centerSnap->springStrength = static_cast<float>(n);
    centerSnap->onCenter = [this](engine::GameObject* center) { OnCenter(center); };
  }
  grid->Reposition();
  if (centerSnap) centerSnap->CenterOn("0");
  // Laid out once while out of view (from Start, once the screen has its place), then hidden.
  gameObject().SetActive(true);
}

void ShowCarPanel::Start() {
  // Set when ButtonOpen has already ended the first layout; moving the panel now would take an
  // open gallery off the screen.
  if (init) return;
  movedOut_ = true;
  transform().localPosition.x += kOffScreen;
  // The dimmer covers the screen wherever the panel is; opening gives it back.
  if (engine::GameObject* dimmer = gameObject().FindChild("Dimmer")) dimmer->SetActive(false);
  Invoke("AutoClose", kFirstLayoutSeconds);
}

void ShowCarPanel::AutoClose() {
  // Opened before its first frame: it never left its place.
  if (!movedOut_) {
    init = true;
    gameObject().SetActive(false);
    return;
  }
  movedOut_ = false;
  init = true;
  // Undoes the shift made in Start; movedOut_ makes sure it is taken back once.
  transform().localPosition.x -= kOffScreen;
  gameObject().SetActive(false);
}

void ShowCarPanel::ButtonOpen(int carLevel) {
  // Forgets the last card because the loop below repaints the frames. OnCenter ignores a card
  // equal to lastSelect, so the same card would otherwise lose its "list-s" frame.
  lastSelect = nullptr;
  if (!grid) return;
  grid->Reposition();
  engine::GameObject& list = grid->gameObject();
  const int top = GameData::instance().maxCarLevel();
  for (size_t i = 0; i < list.childCount(); ++i) {
    engine::GameObject& card = *list.child(i);
    const int level = static_cast<int>(i) + 1;
    const std::string name = std::to_string(level);
    engine::UiSprite* picture = SpriteOf(&card);
    if (picture) picture->SetSpriteName(name);
    if (engine::UiLabel* label = LabelOf(card.FindChild("level"))) label->SetText("Lv." + name);
    // The lock is the card's first child, whatever its name.
    engine::GameObject* lock = card.childCount() > 0 ? card.child(0) : nullptr;
    engine::GameObject* carName = card.FindChild("name");
    engine::GameObject* info = card.FindChild("Info");
    // With a top of 3, indexes 0 to 2 are unlocked, which are levels 1 to 3.
    const bool unlocked = static_cast<int>(i) < top;
    if (picture) picture->color = unlocked ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    SetFrame(card, unlocked ? "list-n" : "list-d");
    if (lock) lock->SetActive(!unlocked);
    if (carName) carName->SetActive(unlocked);
    if (info) info->SetActive(unlocked);
    if (!unlocked) continue;
    if (auto* text = carName ? carName->GetComponent<Language>() : nullptr) {
      text->id = TextId::carNameBase + level;
      text->Apply();
    }
    if (engine::UiLabel* label = LabelOf(info)) {
      const auto* id = info->GetComponent<Language>();
      const auto row = GameData::shopData.find(level);
      std::string bonus;
      try {
        if (row != GameData::shopData.end()) bonus = Field(row->second, ShopCol::speedBonus);
      } catch (const std::exception&) {
        // A short row shows no bonus.
      }
      label->SetText(LanguageText(id ? id->id : 0) + "+ " + bonus);
    }
  }
  // Opened during the first layout: the pending AutoClose would hide the gallery while the player
  // looks at it. Running it now puts the panel back in place before Open shows it.
  if (!init) {
    CancelInvoke("AutoClose");
    AutoClose();
  }
  Open();
  if (centerSnap) centerSnap->CenterOn(std::to_string(carLevel - 1));
}

void ShowCarPanel::OnCenter(engine::GameObject* center) {
  if (!center || center == lastSelect) return;
  Select(*center);
}

// Unlike OnCenter this goes to Select even for the current card, so its frame, tween and button
// are set again.
void ShowCarPanel::OnSelectFinish() {
  engine::GameObject* center = centerSnap ? centerSnap->centeredObject() : nullptr;
  if (center) Select(*center);
}

void ShowCarPanel::Select(engine::GameObject& center) {
  const int top = GameData::instance().maxCarLevel();
  if (lastSelect && lastSelect != &center) {
    // The card left behind drops the "list-s" frame: it gets "list-d" above the highest level,
    // otherwise "list-n".
    SetFrame(*lastSelect, top < LevelOf(*lastSelect) ? "list-d" : "list-n");
    if (auto* grow = lastSelect->GetComponent<engine::TweenScale>()) grow->PlayReverse();
  }
  const int level = LevelOf(center);
  // A locked card keeps its dark frame even when centred.
  if (level <= top) SetFrame(center, "list-s");
  lastSelect = &center;
  if (auto* grow = center.GetComponent<engine::TweenScale>()) grow->PlayForward();
  const int selected = GameData::instance().selectCar();
  if (useTrans) useTrans->SetActive(level == selected);
  // With car 3 in use and a top of 5, cards 1, 2, 4 and 5 enable the button, while 3 and 6 do not.
  if (button) button->SetIsEnabled(level != selected && level <= top);
}

void ShowCarPanel::ButtonUse() {
  PlayEffect("Music/ButtonClick");
  // Nothing has been centred since the opening, so there is no card to use.
  if (!lastSelect) return;
  GameData::instance().setSelectCar(LevelOf(*lastSelect));
  if (MainPanel* garage = MainPanel::instance()) garage->SetAvatar();
  Close();
}
