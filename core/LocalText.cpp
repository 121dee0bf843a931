/*
 * Chooses a Chinese or an English string by the controller's languageid, English also without a
 * controller. LocalLabel holds both and hands the chosen one to its UiLabel.
 */
#include "core/LocalText.h"

#include "core/GameControl.h"
#include "core/TableColumns.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiLabel.h"

// Returns a view of one argument, so the caller's text must outlive the result.
std::string_view LocalText(std::string_view chinese, std::string_view english) {
  const GameControl* control = GameControl::GetInstance();
  return control && control->languageid == LanguageCol::chinese ? chinese : english;
}

bool LocalLabel::Apply() {
  auto* label = gameObject().GetComponent<engine::UiLabel>();
  if (!label) return false;
  label->SetText(std::string(LocalText(zh, en)));
  return true;
}

void LocalLabel::Start() { Apply(); }

void LocalLabel::LoadFields(const engine::LayoutFields& fields) {
  zh = fields.String("zh", zh);
  en = fields.String("en", en);
}
