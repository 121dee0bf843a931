#pragma once
// The garage's slide-out side menu: a handle and a list of entries laid out by a grid over a
// panel that fits them. The handle and every entry toggle it; while it is out, a tap on the
// backdrop closes it; taps during a slide are ignored. An entry is one child of the list.
#include <optional>

#include "engine/base/CallbackList.h"
#include "engine/base/StaticInstance.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class TweenAlpha;
class TweenPosition;
class UiEventTrigger;
class UiGrid;
class UiSprite;
}  // namespace engine

class SliderBar : public engine::Component {
 public:
  SliderBar();

  static inline engine::StaticInstance<SliderBar> _instance;

  engine::GameObject* red = nullptr;
  engine::TweenPosition* tp = nullptr;
  engine::TweenAlpha* ta = nullptr;
  engine::UiEventTrigger* black = nullptr;
  bool open = false;
  bool canclick = true;
  // When set, the closed bar stands this far right of the screen's left edge (negative: past
  // it, so only its handle shows), whatever the screen's width.
  std::optional<float> edgeOffset;
  engine::GameObject* handle = nullptr;
  // The entries, one per child, and the panel behind them, which grows upwards from its
  // bottom edge to hold them with `padding` above and below.
  engine::UiGrid* list = nullptr;
  engine::UiSprite* back = nullptr;
  float padding = 0.0f;

  void Click();
  void ReverseClick();
  void OpenRed();
  void CloseRed();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Fields: "red", "tp", "ta", "black", "handle", "list", "back" (object paths; the tweens,
  // trigger, grid and sprite on them), "edgeOffset", "padding".
  void LoadFields(const engine::LayoutFields& fields) override;

  // How far the menu slides out.
  static constexpr float kSlide = 205.0f;

 private:
  // Sizes the panel to the shown entries and puts the list on it.
  void FitList();
  // Whether the backdrop catches taps (it stays drawn while it fades back).
  void SetBackdropTakesTaps(bool takes);

  bool wired_ = false;
  // Where the panel's bottom edge stands, as the layout placed it.
  std::optional<float> backBottom_;
};
