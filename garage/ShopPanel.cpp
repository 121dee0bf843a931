/*
 * Fills the car shop's list and sells from it. Opening subscribes to the resource event, and Init
 * then clones missing rows, resets them and prices those within the limit. While the shop is open,
 * updateResouce refreshes the prices as the event arrives, and ButtonClose or OnDestroy drops the
 * subscription. A tap on a gold button ends in MainPanel::BuyCar. The video offer runs from
 * TagVideoCar through AskForVideo to ReceiveVideoInfo, with backCarId holding the offered level in
 * between.
 */
#include "garage/ShopPanel.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/Feedback.h"
#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/Language.h"
#include "core/TableColumns.h"
#include "core/TextIds.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "data/ShopData.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGrid.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"

namespace {

// Language text 2000 + level is a car's name.

engine::UiButton* ButtonAt(engine::GameObject* row, const char* name) {
  engine::GameObject* o = row ? row->FindChild(name) : nullptr;
  return o ? o->GetComponent<engine::UiButton>() : nullptr;
}

void Show(engine::GameObject* row, const char* name, bool shown) {
  if (engine::GameObject* o = row ? row->FindChild(name) : nullptr) o->SetActive(shown);
}

}  // namespace

ShopPanel::ShopPanel() {
  scaleOnWideScreen = true;
  RegisterMethod("ButtonOpen", [this] { ButtonOpen(); });
  RegisterMethod("ButtonGetCarVideo", [this] { ButtonGetCarVideo(); });
}

void ShopPanel::LoadFields(const engine::LayoutFields& fields) {
  if (engine::GameObject* o = fields.Object("grid")) grid = o->GetComponent<engine::UiGrid>();
}

// The wide-screen scale is the panel base's, taken at every opening.
void ShopPanel::Awake() { Panel::Awake(); }

void ShopPanel::OnDestroy() {
  Subscribe(false);
  Panel::OnDestroy();
}

void ShopPanel::Subscribe(bool on) {
  GameControl* control = GameControl::GetInstance();
  // A repeated call changes nothing, so opening twice adds one handler. Without a GameControl the
  // flag stays as it was, and a later call can still subscribe.
  if (!control || on == subscribed_) return;
  subscribed_ = on;
  const eventHandlerObj handler = eventHandlerObj::Bind<&ShopPanel::updateResouce>(this);
  if (on) {
    control->AddEvent(IEventType::updateResouce, handler, true);
  } else {
    control->RemoveEvent(IEventType::updateResouce, handler);
  }
}

void ShopPanel::ButtonOpen() {
  Subscribe(true);
  Init();
  updateResouce({});
  Open();
  // The row a player most wants: the dearest car on sale.
  engine::GameObject* scroll = grid ? grid->gameObject().parent() : nullptr;
  auto* list = scroll ? scroll->GetComponent<engine::UiScrollList>() : nullptr;
  if (engine::GameObject* row = Row(topBuyable_); row && list) list->ShowChild(*row);
  // Tagged after Init, which hides the free buttons again and would wipe the mark.
  if (const MainPanel* garage = MainPanel::instance(); garage && garage->videoCar) TagVideoCar();
}

void ShopPanel::ButtonClose() {
  Subscribe(false);
  PopupCore::ButtonClose();
}

// Levels count from 1 and children from 0, so level 3 is child 2. Before Init has set rows_ the
// result is null, which ButtonAt and Show accept.
engine::GameObject* ShopPanel::Row(int level) const {
  if (!grid || level < 1 || level > rows_) return nullptr;
  engine::GameObject& list = grid->gameObject();
  return static_cast<size_t>(level - 1) < list.childCount() ? list.child(static_cast<size_t>(level - 1))
                                                            : nullptr;
}

void ShopPanel::Init() {
  if (!grid) return;
  engine::GameObject& list = grid->gameObject();
  if (list.childCount() == 0) return;
  const int n = static_cast<int>(GameData::shopData.size());
  engine::GameObject& first = *list.child(0);
  engine::Engine& engine = engine::Engine::Current();
  while (static_cast<int>(list.childCount()) < n) {
    engine::GameObject* copy = engine.resources().Clone(first, engine.scene(), &list);
    if (!copy) break;
    copy->SetActive(false);
    copy->transform().localPosition = {0, 0, 0};
    copy->transform().localScale = first.transform().localScale;
    // The count already includes the copy: the second row is named "1", one less than its level.
    copy->SetName(std::to_string(list.childCount() - 1));
  }
  // A failed clone leaves fewer rows than levels, and the smaller number bounds the loops over
  // rows. Spare children are hidden instead: with 12 children and 10 levels the last two go
  // inactive.
  rows_ = std::min(n, static_cast<int>(list.childCount()));
  for (size_t i = 0; i < list.childCount(); ++i) list.child(i)->SetActive(static_cast<int>(i) < n);

  const auto top = GameData::shopData.find(GameData::instance().maxCarLevel());
  // The row of the player's highest car says how far the shop sells. If that level has no row the
  // limit is 0, and no car is on sale.
  const int limit = top == GameData::shopData.end() ? 0 : FieldInt(top->second, ShopCol::topBuyableLevel);
  topBuyable_ = std::min(limit, rows_);
  for (int level = 1; level <= rows_; ++level) {
    engine::GameObject* row = Row(level);
    const std::string name = std::to_string(level);
    if (engine::GameObject* o = row->FindChild("level")) {
      if (auto* label = o->GetComponent<engine::UiLabel>()) label->SetText(name);
    }
    engine::GameObject* carObject = row->FindChild("Car");
    auto* car = carObject ? carObject->GetComponent<engine::UiSprite>() : nullptr;
    if (car) {
      car->SetSpriteName(name);
      // Init runs at each opening, so a car blackened earlier must get its colour back once the
      // limit reaches it.
      car->color = engine::Color{1, 1, 1, 1};
    }
    if (engine::GameObject* o = row->Find("Car/name")) {
      if (auto* text = o->GetComponent<Language>()) {
        text->id = TextId::carNameBase + level;
        text->Apply();
      }
    }
    Show(row, "ButtonMoney", false);
    Show(row, "ButtonGold", false);
    Show(row, "ButtonFree", false);
    Show(row, "red", false);
    // Each row's buttons answer for its own name, whichever row was copied.
    if (engine::UiButton* gold = ButtonAt(row, "ButtonGold")) {
      // An earlier Init left its own handler here; without the clearing one tap would buy twice.
      gold->onClick.Clear();
      gold->onClick.Add([this, id = std::to_string(level - 1)] { ButtonGetCar(id); });
    }
    if (engine::UiButton* free = ButtonAt(row, "ButtonFree")) {
      free->onClick.Clear();
      free->onClick.Add([this] { ButtonGetCarVideo(); });
    }
    // With a limit of 4, level 5 and above turn black and get neither a price nor a gold button.
    if (level > limit) {
      if (car) car->color = engine::Color{0, 0, 0, 1};
      continue;
    }
    Show(row, "ButtonGold", true);
    RefreshPrice(level);
  }
  grid->Reposition();
}

void ShopPanel::RefreshPrice(int level) {
  engine::UiButton* gold = ButtonAt(Row(level), "ButtonGold");
  if (!gold) return;
  const int64_t price = GameData::instance().GetShop().getNeedGold(level);
  if (engine::GameObject* o = gold->gameObject().FindChild("Label")) {
    if (auto* label = o->GetComponent<engine::UiLabel>()) label->SetText(ValueTools::long2show(price));
  }
  gold->SetIsEnabled(GameData::instance().gold() >= price);
}

void ShopPanel::updateResouce(const EventArgs&) {
  for (int level = 1; level <= rows_; ++level) {
    engine::UiButton* gold = ButtonAt(Row(level), "ButtonGold");
    // The row tagged for the video has its gold button hidden and is passed over.
    if (gold && gold->gameObject().activeSelf()) RefreshPrice(level);
  }
}

void ShopPanel::ButtonGetCar(const std::string& id) {
  int index = 0;
  try {
    // Reads a zero-based id: "4" buys level 5. Text that is no number, or too large for int, buys
    // nothing.
    index = std::stoi(id);
  } catch (const std::exception&) {
    return;
  }
  const int level = index + 1;
  MainPanel* garage = MainPanel::instance();
  if (!garage || !Row(level)) return;
  garage->BuyCar(level, GameData::instance().GetShop().getNeedGold(level), 0);
  RefreshPrice(level);
}

void ShopPanel::TagVideoCar() {
  const MainPanel* garage = MainPanel::instance();
  if (!garage) return;
  // Kept here so that the reward and the untagging use the same row even if the garage's own
  // videoCarId changes meanwhile.
  backCarId = garage->videoCarId;
  engine::GameObject* row = Row(backCarId);
  Show(row, "ButtonGold", false);
  Show(row, "ButtonFree", true);
  Show(row, "red", true);
}

void ShopPanel::ButtonGetCarVideo() { AskForVideo(); }

void ShopPanel::ReceiveVideoInfo(const EventArgs& objs) {
  if (!VideoEarned(objs)) return;
  MainPanel* garage = MainPanel::instance();
  if (!garage) return;
  const int level = backCarId;
  --garage->BuyCarNum;
  garage->BuyCar(level, 0, 0);
  // The gold button is still hidden here, so updateResouce skipped this row; its price must be
  // current before BackTagCar shows it.
  RefreshPrice(level);
  garage->BackTagVideoCar();
  BackTagCar();
}

void ShopPanel::BackTagCar() {
  engine::GameObject* row = Row(backCarId);
  Show(row, "ButtonGold", true);
  Show(row, "ButtonFree", false);
  Show(row, "red", false);
}
