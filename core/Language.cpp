#include "core/Language.h"

#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiLabel.h"

void Language::Start() { Apply(); }

bool Language::Apply() {
  auto* label = gameObject().GetComponent<engine::UiLabel>();
  if (!label) return false;
  // An id the table lacks leaves the label's text as it is.
  const auto it = GameData::LanguageData.find(id);
  if (it == GameData::LanguageData.end()) return false;
  label->SetText(it->second);
  return true;
}

void Language::LoadFields(const engine::LayoutFields& fields) { id = fields.Int("id", id); }
