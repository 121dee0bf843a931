#include "core/LoadPanel.h"

#include <vector>

#include "core/Language.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/UiSprite.h"

LoadPanel::~LoadPanel() {
  if (_instance == this) _instance = nullptr;
}

void LoadPanel::Awake() { _instance = this; }

void LoadPanel::Update() {
  ApplyLanguage();
  if (ok || !slider) return;
  slider->fill.amount -= engine::Time::deltaTime;
  if (slider->fill.amount <= 0.0f) ok = true;
}

// The labels took their texts at the first frame, from an empty table, and kept the layout's.
void LoadPanel::ApplyLanguage() {
  if (languageApplied_ || GameData::LanguageData.empty()) return;
  languageApplied_ = true;
  std::vector<Language*> labels;
  gameObject().GetComponentsInChildren(labels, true);
  for (Language* label : labels) label->Apply();
}

void LoadPanel::LoadFields(const engine::LayoutFields& fields) {
  if (engine::GameObject* bar = fields.Object("slider")) slider = bar->GetComponent<engine::UiSprite>();
}
