/*
 * Ties a component's enable, disable and destroy hooks to its listing in the TweenSystem.
 */
#include "engine/scene/AnimatedComponent.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

void AnimatedComponent::OnEnable() { TweenSystem::Register(this); }
void AnimatedComponent::OnDisable() { TweenSystem::Unregister(this); }
void AnimatedComponent::OnDestroy() { TweenSystem::Unregister(this); }

}  // namespace engine
