/*
 * Switches between two objects at start by comparing the controller's languageid with the Chinese
 * column; without a controller EN is shown, and either reference may be null.
 */
#include "core/LanguageSprite.h"

#include "core/GameControl.h"
#include "core/TableColumns.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

void LanguageSprite::Start() {
  const GameControl* control = GameControl::GetInstance();
  const bool chinese = control && control->languageid == LanguageCol::chinese;
  if (CH) CH->SetActive(chinese);
  if (EN) EN->SetActive(!chinese);
}

void LanguageSprite::LoadFields(const engine::LayoutFields& fields) {
  CH = fields.Object("CH");
  EN = fields.Object("EN");
}
