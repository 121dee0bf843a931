/*
 * Hooks a handler onto the garage's button and answers a tap by picking a prize icon and then
 * opening the panel with its own sound. The take button closes the panel and starts the coin
 * animation. The handle stored by Awake lets OnDestroy remove the same handler again.
 */
#include "rewards/TurntableRewardPanel.h"

#include "core/Feedback.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "garage/MainPanel.h"
#include "rewards/GarageReward.h"

namespace {

// The car on its turntable above the yard.
constexpr const char* kGarageButtonPath = "Top/Car";

// Null when the garage, the child object or its button component is absent; both callers test for
// that.
engine::UiButton* GarageTurntable() {
  MainPanel* garage = MainPanel::instance();
  engine::GameObject* control = garage ? garage->gameObject().Find(kGarageButtonPath) : nullptr;
  return control ? control->GetComponent<engine::UiButton>() : nullptr;
}

}  // namespace

TurntableRewardPanel::TurntableRewardPanel() {
  RegisterMethod("ButtonOpen", [this] { ButtonOpen(); });
  RegisterMethod("ButtonFreeGet", [this] { ButtonFreeGet(); });
  RegisterMethod("GarageButton", [this] { GarageButton(); });
}

void TurntableRewardPanel::LoadFields(const engine::LayoutFields& fields) {
  getButton = fields.ComponentAt<engine::UiButton>("getButton");
  LoadGlow(fields);
}

void TurntableRewardPanel::Awake() {
  GlowPanel<TurntableRewardPanel>::Awake();
  // The garage is made before the panels.
  if (engine::UiButton* button = GarageTurntable())
    garageButton_ = button->onClick.Add([this] { GarageButton(); });
}

void TurntableRewardPanel::OnDestroy() {
  // The handler captures this panel, so it must not outlive it. The button is looked up afresh
  // because the garage may already be gone.
  if (engine::UiButton* button = GarageTurntable()) button->onClick.Remove(garageButton_);
  garageButton_ = 0;
  GlowPanel<TurntableRewardPanel>::OnDestroy();
}

void TurntableRewardPanel::GarageButton() {
  PlayEffect("Music/ButtonClick");
  const MainPanel* garage = MainPanel::instance();
  if (garage && garage->RefusedDuringGuide()) return;
  // Chosen before opening, so the panel does not appear with the previous prize.
  UpdateIcon(engine::Random().Range(0, kPrizes));
  ButtonOpen();
}

void TurntableRewardPanel::ButtonOpen() {
  PlayEffect("Music/newcar");
  Open();
}

void TurntableRewardPanel::UpdateIcon(int index) {
  engine::GameObject* icons = contents ? contents->FindChild("icon") : nullptr;
  if (!icons) return;
  for (int i = 0; i < kPrizes && static_cast<size_t>(i) < icons->childCount(); ++i) {
    icons->child(static_cast<size_t>(i))->SetActive(false);
  }
  // An index with no matching child, such as -1, leaves the prize icons hidden.
  if (index >= 0 && static_cast<size_t>(index) < icons->childCount()) {
    icons->child(static_cast<size_t>(index))->SetActive(true);
  }
}

void TurntableRewardPanel::ButtonFreeGet() {
  Close();
  PlayGarageReward();
}
