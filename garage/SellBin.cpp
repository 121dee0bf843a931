/*
 * Shows the selling price of a car while it is dragged over the bin. OnPointerEvent finds the slot
 * the drag began on, looks up its level in the Shop table and swaps the caption for the price;
 * leaving the bin swaps them back. Nothing is sold here.
 */
#include "garage/SellBin.h"

#include <string>

#include "core/GameTables.h"
#include "core/TableColumns.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "garage/UICarPosition.h"

namespace {

// The slot a drag started on: the widget pressed or one above it.
const UICarPosition* SlotOf(const engine::GameObject* pressed) {
  for (; pressed; pressed = pressed->parent()) {
    if (const auto* slot = pressed->GetComponent<UICarPosition>()) return slot;
  }
  return nullptr;
}

}  // namespace

void SellBin::Awake() {
  caption_ = gameObject().FindChild("Label");
  engine::GameObject* price = gameObject().FindChild("Price");
  price_ = price ? price->GetComponent<engine::UiLabel>() : nullptr;
  HideSale();
}

void SellBin::ShowSale(int64_t gold) {
  if (!price_) return;
  // The text is rebuilt only when the amount changes, so repeated events for the same car cost
  // little.
  if (gold != shown_) {
    shown_ = gold;
    std::string text = "+";
    text += ValueTools::long2show(gold);
    price_->SetText(text);
  }
  price_->gameObject().SetActive(true);
  if (caption_) caption_->SetActive(false);
}

void SellBin::HideSale() {
  if (price_) price_->gameObject().SetActive(false);
  if (caption_) caption_->SetActive(true);
}

bool SellBin::Handles(engine::UiEventType type) const {
  return type == engine::UiEventType::DragOver || type == engine::UiEventType::DragOut;
}

void SellBin::OnPointerEvent(const engine::UiPointerEvent& event) {
  const UICarPosition* slot = SlotOf(event.pressed);
  // The table is checked here because at() below throws for a level it does not hold, such as that
  // of an empty slot.
  if (event.type == engine::UiEventType::DragOut || !slot || !slot->drag ||
      !GameData::shopData.contains(slot->currentLevel)) {
    HideSale();
    return;
  }
  ShowSale(FieldInt64(GameData::shopData.at(slot->currentLevel), ShopCol::sellGold));
}
