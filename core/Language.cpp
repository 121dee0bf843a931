#include "core/Language.h"

#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/UiLabel.h"

void Language::Start() {
  auto* label = gameObject().GetComponent<engine::UiLabel>();
  if (!label) return;
  // An id the table lacks leaves the label's text as it is.
  if (auto it = GameData::LanguageData.find(id); it != GameData::LanguageData.end()) label->SetText(it->second);
}

void Language::LoadFields(const engine::LayoutFields& fields) { id = fields.Int("id", id); }
