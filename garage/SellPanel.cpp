/*
 * Asks the player to confirm the sale of a car from the yard. AsksFor tells whether a slot's car
 * needs the question, ButtonOpen keeps the slot, its level and the bin while the panel is up, and
 * ButtonSell compares the slot with them before it sells.
 */
#include "garage/SellPanel.h"

#include <algorithm>

#include "core/GameTables.h"
#include "core/LocalText.h"
#include "core/TableColumns.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"
#include "garage/UICarPosition.h"

namespace {

// The pattern must hold both marks, since replace throws when find returns npos. With "Sell Lv.{N}
// for {X}?", 7 and 500 it gives "Sell Lv.7 for 500?".
std::string Replaced(std::string_view pattern, const std::string& level, const std::string& gold) {
  std::string text(pattern);
  text.replace(text.find("{N}"), 3, level);
  text.replace(text.find("{X}"), 3, gold);
  return text;
}

}  // namespace

SellPanel::SellPanel() {
  RegisterMethod("ButtonSell", [this] { ButtonSell(); });
}

bool SellPanel::AsksFor(const UICarPosition& slot) {
  const MainPanel* garage = MainPanel::instance();
  if (!garage || slot.currentLevel == 0) return false;
  const auto& yard = garage->postionList;
  // Ties count as the best: of two cars at level 9, both ask.
  return std::none_of(yard.begin(), yard.end(),
                      [&](const UICarPosition* other) { return other->currentLevel > slot.currentLevel; });
}

std::string SellPanel::Question(int level, int64_t gold) {
  return Replaced(LocalText("以 {X} 金币卖掉 Lv.{N}？", "Sell Lv.{N} for {X}?"), std::to_string(level),
                  ValueTools::long2show(gold));
}

void SellPanel::ButtonOpen(UICarPosition* slot, engine::GameObject* bin) {
  // This check also keeps the at() below from throwing.
  if (!slot || !bin || !GameData::shopData.contains(slot->currentLevel)) return;
  ucp = slot;
  level = slot->currentLevel;
  bin_ = bin;
  const int64_t gold = FieldInt64(GameData::shopData.at(level), ShopCol::sellGold);
  if (engine::GameObject* o = contents ? contents->Find("Title/Label") : nullptr) {
    if (auto* label = o->GetComponent<engine::UiLabel>()) label->SetText(Question(level, gold));
  }
  if (engine::GameObject* o = contents ? contents->FindChild("Car") : nullptr) {
    if (auto* car = o->GetComponent<engine::UiSprite>()) car->SetSpriteName(std::to_string(level));
  }
  Open();
}

void SellPanel::ButtonSell() {
  PlayClick();
  // Taken out of ucp first, so a second tap finds null.
  UICarPosition* slot = std::exchange(ucp, nullptr);
  // The slot may have changed under the question (a merge ending, a second tap).
  if (slot && bin_ && slot->currentLevel == level && !slot->merging()) slot->Sell(*bin_);
  Close();
}
