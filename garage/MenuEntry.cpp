/*
 * Passes a tap on a menu entry to the garage's CallScreen.
 */
#include "garage/MenuEntry.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiEventTrigger.h"
#include "garage/MainPanel.h"

void MenuEntry::LoadFields(const engine::LayoutFields& fields) {
  // The current value is the fallback, so operation stays "ButtonOpen" when the layout gives none.
  screen = fields.String("screen", screen);
  operation = fields.String("operation", operation);
}

void MenuEntry::Awake() {
  if (auto* trigger = gameObject().GetComponent<engine::UiEventTrigger>())
    trigger->onClick.Add([this] { Open(); });
}

void MenuEntry::Open() {
  MainPanel* garage = MainPanel::instance();
  // An absent garage and a failed call end in the same error line.
  if (garage && garage->CallScreen(screen, operation)) return;
  engine::LogError("MenuEntry " + gameObject().Path() + ": no screen \"" + screen +
                   "\" with an operation \"" + operation + "\"");
}
