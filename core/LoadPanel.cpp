/*
 * Counts the loading bar down and raises ok, which Logo waits for along with its own uiOK. Each
 * update first tries to refresh the labels, then advances the countdown until ok stops it.
 * GameReady changes only what the bar shows; ok depends on time alone.
 */
#include "core/LoadPanel.h"

#include <algorithm>
#include <vector>

#include "core/GameControl.h"
#include "core/Language.h"
#include "core/Logo.h"
#include "data/GameData.h"
#include "engine/base/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiSprite.h"

LoadPanel::~LoadPanel() { _instance.Release(this); }

void LoadPanel::Awake() { _instance.Claim(this); }

void LoadPanel::Update() {
  ApplyLanguage();
  if (ok || !slider) return;
  if (!started_) {
    started_ = true;
    // Read once, because later updates overwrite the fill amount with the share left.
    startFill_ = remaining_ = slider->fill.amount;
  }
  remaining_ -= engine::Time::deltaTime;
  if (remaining_ <= 0.0f) ok = true;
  // With a starting fill of 2 and 0.5 left the bar shows 0.25; a zero start would divide by zero,
  // so it shows 0.
  const float shown = startFill_ > 0.0f ? std::clamp(remaining_ / startFill_, 0.0f, 1.0f) : 0.0f;
  slider->fill.amount = GameReady() ? shown : std::max(shown, kWaitingFill);
}

bool LoadPanel::GameReady() {
  const GameControl* control = GameControl::GetInstance();
  if (!control || control->gameState == GameState::Load) return false;
  // The sequencer is one of the scene file's top-level objects.
  const engine::GameObject& root = engine::Engine::Current().scene().root();
  for (size_t i = 0; i < root.childCount(); ++i) {
    const engine::GameObject* object = root.child(i);
    if (object->destroyed()) continue;
    if (const Logo* logo = object->GetComponent<Logo>()) return logo->uiOK;
  }
  return true;
}

// The labels took their texts at the first frame, from an empty table, and kept the layout's.
void LoadPanel::ApplyLanguage() {
  // The flag is set only once the table has entries, so an empty table means another try next
  // frame.
  if (languageApplied_ || GameData::LanguageData.empty()) return;
  languageApplied_ = true;
  std::vector<Language*> labels;
  gameObject().GetComponentsInChildren(labels, true);
  for (Language* label : labels) label->Apply();
}

void LoadPanel::LoadFields(const engine::LayoutFields& fields) {
  if (engine::GameObject* bar = fields.Object("slider")) slider = bar->GetComponent<engine::UiSprite>();
}
