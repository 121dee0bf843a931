/*
 * Flips the active states of two objects in opposite directions, so one shows while the other is
 * hidden; either may be unset, and the other still switches.
 */
#include "garage/UiRootSwitch.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

UiRootSwitch::UiRootSwitch() {
  RegisterMethod("Close", [this] { Close(); });
  RegisterMethod("Open", [this] { Open(); });
}

void UiRootSwitch::LoadFields(const engine::LayoutFields& fields) {
  uiRoot = fields.Object("uiRoot");
  reopen = fields.Object("reopen");
}

void UiRootSwitch::Close() {
  if (uiRoot) uiRoot->SetActive(false);
  if (reopen) reopen->SetActive(true);
}

void UiRootSwitch::Open() {
  if (uiRoot) uiRoot->SetActive(true);
  if (reopen) reopen->SetActive(false);
}
