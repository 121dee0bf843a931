/*
 * Gathers the tweens once in Awake; OnEnable replays that list at each showing.
 */
#include "garage/PlayOnShow.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

void PlayOnShow::Awake() { gameObject().GetComponentsInChildren(tweens_, true); }

void PlayOnShow::OnEnable() {
  for (engine::Tween* tween : tweens_) engine::Replay(tween);
}
