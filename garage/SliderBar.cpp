/*
 * Slides the garage's side menu in and out. Start wires the handle and the entries to Click, sizes
 * the panel and fixes the two ends of the slide. Click then flips open, plays both tweens in the
 * matching direction and locks itself through canclick until ReverseClick comes at the end of the
 * slide. The backdrop carries its own Click while the menu is out.
 */
#include "garage/SliderBar.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiGrid.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"

SliderBar::SliderBar() {
  RegisterMethod("Click", [this] { Click(); });
  RegisterMethod("ReverseClick", [this] { ReverseClick(); });
  RegisterMethod("OpenRed", [this] { OpenRed(); });
  RegisterMethod("CloseRed", [this] { CloseRed(); });
}

void SliderBar::LoadFields(const engine::LayoutFields& fields) {
  red = fields.Object("red");
  tp = fields.ComponentAt<engine::TweenPosition>("tp");
  ta = fields.ComponentAt<engine::TweenAlpha>("ta");
  black = fields.ComponentAt<engine::UiEventTrigger>("black");
  if (fields.Has("edgeOffset")) edgeOffset = fields.Float("edgeOffset", 0.0f);
  handle = fields.Object("handle");
  list = fields.ComponentAt<engine::UiGrid>("list");
  back = fields.ComponentAt<engine::UiSprite>("back");
  padding = fields.Float("padding", padding);
}

void SliderBar::Awake() {
  _instance.Claim(this);
  // The slide is the bar's own tween unless the layout names another.
  if (!tp) tp = gameObject().GetComponent<engine::TweenPosition>();
}

void SliderBar::OnDestroy() { _instance.Release(this); }

void SliderBar::Start() {
  if (!wired_) {
    wired_ = true;
    // After each entry's own operation, which the layout wires first.
    std::vector<engine::GameObject*> toggles{handle};
    if (list) {
      for (size_t i = 0; i < list->gameObject().childCount(); ++i)
        toggles.push_back(list->gameObject().child(i));
    }
    for (engine::GameObject* toggle : toggles) {
      if (auto* trigger = toggle ? toggle->GetComponent<engine::UiEventTrigger>() : nullptr) {
        trigger->onClick.Add([this] { Click(); });
      }
    }
  }
  FitList();
  // A wide screen would show the closed bar beside the yard: it keeps to the left edge.
  if (const engine::UiRoot* root = engine::UiRoot::Current(); root && edgeOffset) {
    // Half the root's width to the left, then the offset: 1280 wide with an offset of -50 gives x
    // = -690.
    transform().localPosition.x = -root->size().x * 0.5f + *edgeOffset;
  }
  if (tp) {
    // Taken after the edge placement, so the slide starts where the bar really stands: from -690
    // it runs to -485.
    tp->from = transform().localPosition;
    tp->to = tp->from + engine::Vec3{kSlide, 0, 0};
  }
  if (ta) {
    // The backdrop stays shown while it fades back, but takes taps only while the menu is out.
    ta->onFinished.Add([this] {
      // This runs after either direction, so open tells a finished closing from a finished
      // opening.
      if (!open && black) black->gameObject().SetActive(false);
    });
  }
}

// Three shown entries with cells 60 high and padding 10 give a height of 200. With the bottom edge
// at -100 the panel's centre is 0 and the list's origin 60, which puts the entries at 60, 0 and
// -60.
void SliderBar::FitList() {
  if (!list || !back) return;
  const engine::GameObject& entries = list->gameObject();
  int shown = 0;
  for (size_t i = 0; i < entries.childCount(); ++i) {
    if (entries.child(i)->activeSelf() || !list->hideInactive) ++shown;
  }
  engine::Vec3& panel = back->transform().localPosition;
  // Read before the first resize and kept, so later fits grow from the same edge.
  if (!backBottom_) backBottom_ = panel.y - back->size.y * 0.5f;
  back->size.y = static_cast<float>(shown) * list->cellHeight + 2.0f * padding;
  panel.y = *backBottom_ + back->size.y * 0.5f;
  // The grid puts its first entry at its origin and the others below it.
  list->transform().localPosition.y =
      *backBottom_ + padding + (static_cast<float>(shown) - 0.5f) * list->cellHeight;
  list->Reposition();
}

void SliderBar::Click() {
  if (!canclick) return;
  if (const MainPanel* garage = MainPanel::instance(); garage && garage->RefusedDuringGuide()) return;
  if (open) {
    open = false;
    if (tp) {
      tp->SetTweenFactor(1.0f);
      tp->PlayReverse();
    }
    if (ta) {
      ta->SetTweenFactor(1.0f);
      ta->PlayReverse();
    }
    // Each opening adds a Click to the backdrop; taking one callback off here keeps them from
    // piling up.
    if (black) black->onClick.RemoveFirst();
    SetBackdropTakesTaps(false);
  } else {
    open = true;
    if (black) black->gameObject().SetActive(true);
    SetBackdropTakesTaps(true);
    if (tp) {
      tp->SetTweenFactor(0.0f);
      tp->PlayForward();
    }
    if (ta) {
      ta->SetTweenFactor(0.0f);
      ta->PlayForward();
    }
    if (black) black->onClick.Add([this] { Click(); });
  }
  canclick = false;
  // Without a position tween the delay is 0, as there is no slide to wait for.
  Invoke("ReverseClick", tp ? tp->duration : 0.0f);
}

void SliderBar::ReverseClick() { canclick = true; }

void SliderBar::SetBackdropTakesTaps(bool takes) {
  if (auto* backdrop = black ? black->gameObject().GetComponent<engine::UiWidget>() : nullptr)
    backdrop->raycastTarget = takes;
}

void SliderBar::OpenRed() {
  if (red) red->SetActive(true);
}

void SliderBar::CloseRed() {
  if (red) red->SetActive(false);
}
