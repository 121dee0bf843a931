/*
 * Ties a component's place in the TweenSystem to its life: listed when enabled, unlisted when
 * disabled or destroyed.
 */
#include "engine/AnimatedComponent.h"

#include "engine/TweenSystem.h"

namespace engine {

void AnimatedComponent::OnEnable() { TweenSystem::Register(this); }
void AnimatedComponent::OnDisable() { TweenSystem::Unregister(this); }
void AnimatedComponent::OnDestroy() { TweenSystem::Unregister(this); }

}  // namespace engine
