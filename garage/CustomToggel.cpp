/*
 * Keeps one flag, open, and draws the switch from it. Open and Close set the flag, redraw through
 * Show and then raise their event, so a listener finds the picture already changed; Troggle and
 * Troggle2 only choose between those two. Awake calls Show alone.
 */
#include "garage/CustomToggel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/MethodCall.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiSprite.h"

CustomToggel::CustomToggel() {
  RegisterMethod("Troggle", [this] { Troggle(); });
  RegisterMethod("Open", [this] { Open(); });
  RegisterMethod("Close", [this] { Close(); });
}

void CustomToggel::LoadFields(const engine::LayoutFields& fields) {
  openTran = fields.ComponentAt<engine::UiSprite>("openTran");
  closeTran = fields.ComponentAt<engine::UiSprite>("closeTran");
  buttonTran = fields.ComponentAt<engine::UiSprite>("buttonTran");
  offset = fields.Float("offset", offset);
  open = fields.Bool("open", open);
  engine::MethodCall::AddAll(fields, "OnToggelOpenEvent", gameObject(), OnToggelOpenEvent);
  engine::MethodCall::AddAll(fields, "OnToggelCloseEvent", gameObject(), OnToggelCloseEvent);
}

void CustomToggel::Awake() { Show(); }

// The knob's place is counted from the centre of the shown background: a width of 100 and an
// offset of 20 give a reach of 30, so it sits at x + 30 when open and x - 30 when closed.
void CustomToggel::Show() {
  engine::UiSprite* shown = open ? openTran : closeTran;
  engine::UiSprite* hidden = open ? closeTran : openTran;
  if (hidden) hidden->gameObject().SetActive(false);
  if (!shown) return;
  shown->gameObject().SetActive(true);
  if (!buttonTran) return;
  const float reach = shown->size.x * 0.5f - offset;
  engine::Vec3 at = shown->transform().localPosition;
  at.x += open ? reach : -reach;
  buttonTran->transform().localPosition = at;
}

void CustomToggel::Open() {
  open = true;
  Show();
  OnToggelOpenEvent.Invoke();
}

void CustomToggel::Close() {
  open = false;
  Show();
  OnToggelCloseEvent.Invoke();
}

void CustomToggel::Troggle2(bool state) {
  open = state;
  if (open) {
    Open();
  } else {
    Close();
  }
}

void CustomToggel::Troggle() {
  if (open) {
    Close();
  } else {
    Open();
  }
}
