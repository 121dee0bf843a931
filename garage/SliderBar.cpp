#include "garage/SliderBar.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiRoot.h"
#include "garage/MainPanel.h"

namespace {

constexpr size_t kTogglingChildren = 4;

}  // namespace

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
}

void SliderBar::Awake() {
  _instance = this;
  // The slide is the bar's own tween unless the layout names another.
  if (!tp) tp = gameObject().GetComponent<engine::TweenPosition>();
}

void SliderBar::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void SliderBar::Start() {
  for (size_t i = 0; i < kTogglingChildren && i < gameObject().childCount(); ++i) {
    if (auto* trigger = gameObject().child(i)->GetComponent<engine::UiEventTrigger>()) {
      trigger->onClick.Add([this] { Click(); });
    }
  }
  // A wide screen would show the closed bar beside the yard: it keeps to the left edge.
  if (const engine::UiRoot* root = engine::UiRoot::Current(); root && edgeOffset) {
    transform().localPosition.x = -root->size().x * 0.5f + *edgeOffset;
  }
  if (tp) {
    tp->from = transform().localPosition;
    tp->to = tp->from + engine::Vec3{kSlide, 0, 0};
  }
  if (ta) {
    // The backdrop catches taps only while the menu is out, or its fade back is running.
    ta->onFinished.Add([this] {
      if (!open && black) black->gameObject().SetActive(false);
    });
  }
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
    if (black) black->onClick.RemoveFirst();
  } else {
    open = true;
    if (black) black->gameObject().SetActive(true);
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
  Invoke("ReverseClick", tp ? tp->duration : 0.0f);
}

void SliderBar::ReverseClick() { canclick = true; }

void SliderBar::OpenRed() {
  if (red) red->SetActive(true);
}

void SliderBar::CloseRed() {
  if (red) red->SetActive(false);
}
