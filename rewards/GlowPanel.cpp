/*
 * Turns the glow image of the reward panels by a step scaled to frame time, with speed and object
 * read from the layout.
 */
#include "rewards/GlowPanel.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "rewards/AirDropPanel.h"
#include "rewards/GetBonusPanel.h"
#include "rewards/TurntableRewardPanel.h"

template <class Derived>
void GlowPanel<Derived>::Update() {
  if (!guanghui) return;
  // Kept within a turn so a long stay loses no precision.
  angle_ = std::fmod(angle_ + rotatespeed * engine::Time::deltaTime, 360.0f);
  guanghui->transform().SetLocalEulerAngles({0, 0, angle_});
}

template <class Derived>
void GlowPanel<Derived>::LoadGlow(const engine::LayoutFields& fields) {
  rotatespeed = fields.Float("rotatespeed", rotatespeed);
  guanghui = fields.Object("guanghui");
}

// The template's bodies are in this source file, so a new panel type needs its own line here to
// link.
template class GlowPanel<AirDropPanel>;
template class GlowPanel<GetBonusPanel>;
template class GlowPanel<TurntableRewardPanel>;
