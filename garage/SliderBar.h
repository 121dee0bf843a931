#pragma once
// The garage's slide-out side menu. Each of its first four children toggles it; while it is
// out, a tap on the backdrop closes it; taps during a slide are ignored.
#include <optional>

#include "engine/base/CallbackList.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class TweenAlpha;
class TweenPosition;
class UiEventTrigger;
}  // namespace engine

class SliderBar : public engine::Component {
 public:
  SliderBar();

  static inline SliderBar* _instance = nullptr;

  engine::GameObject* red = nullptr;
  engine::TweenPosition* tp = nullptr;
  engine::TweenAlpha* ta = nullptr;
  engine::UiEventTrigger* black = nullptr;
  bool open = false;
  bool canclick = true;
  // When set, the closed bar stands this far right of the screen's left edge (negative: past
  // it, so only its handle shows), whatever the screen's width.
  std::optional<float> edgeOffset;

  void Click();
  void ReverseClick();
  void OpenRed();
  void CloseRed();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Fields: "red", "tp", "ta", "black" (object paths; the tweens and trigger on them),
  // "edgeOffset".
  void LoadFields(const engine::LayoutFields& fields) override;

  // How far the menu slides out.
  static constexpr float kSlide = 205.0f;
};
