#include "core/LoadPanel.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/UiSprite.h"

LoadPanel::~LoadPanel() {
  if (_instance == this) _instance = nullptr;
}

void LoadPanel::Awake() { _instance = this; }

void LoadPanel::Update() {
  if (ok || !slider) return;
  slider->fill.amount -= engine::Time::deltaTime;
  if (slider->fill.amount <= 0.0f) ok = true;
}

void LoadPanel::LoadFields(const engine::LayoutFields& fields) {
  if (engine::GameObject* bar = fields.Object("slider")) slider = bar->GetComponent<engine::UiSprite>();
}
