/*
 * Latches key presses and pointer edges until EndFrame; held state and position carry over.
 */
#include "engine/platform/Input.h"

namespace engine {

void Input::EndFrame() {
  keysDown_.fill(false);
  pressed_ = false;
  released_ = false;
}

void Input::PointerDown(Vec2 screenPos) {
  pointer_ = screenPos;
  held_ = true;
  pressed_ = true;
}

// An up without a held pointer adds no release.
void Input::PointerUp(Vec2 screenPos) {
  pointer_ = screenPos;
  if (held_) released_ = true;
  held_ = false;
}

}  // namespace engine
