/*
 * Ties each component class to a name string. The strings are plain literals, so renaming a class
 * does not change the name it is registered under; the two have to be kept alike by hand.
 */
#include "core/CoreComponents.h"

#include "core/AudioManager.h"
#include "core/GameControl.h"
#include "core/Language.h"
#include "core/LanguageSprite.h"
#include "core/LoadPanel.h"
#include "core/LocalText.h"
#include "core/Logo.h"
#include "engine/scene/Resources.h"

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
  registry.Register<GameControl>("GameControl");
  registry.Register<AudioManager>("AudioManager");
  registry.Register<Language>("Language");
  registry.Register<LanguageSprite>("LanguageSprite");
  registry.Register<LoadPanel>("LoadPanel");
  registry.Register<LocalLabel>("LocalLabel");
  registry.Register<Logo>("Logo");
}
