#pragma once
// A reward pop-up with a glow image turning behind its prize while it is shown.
#include "core/PopupPanel.h"
#include "engine/scene/Resources.h"

template <class Derived>
class GlowPanel : public PopupPanel<Derived> {
 public:
  // Degrees per second about the glow's z axis.
  float rotatespeed = 60.0f;
  engine::GameObject* guanghui = nullptr;

  // Hidden panels get no frames, so the glow turns only while the panel is shown.
  void Update() override;

 protected:
  // Reads "rotatespeed" and "guanghui" (object path).
  void LoadGlow(const engine::LayoutFields& fields);

 private:
  float angle_ = 0.0f;
};
