#pragma once
// Keyboard keys and the one primary pointer (mouse or first finger), per frame.
// A backend (window, script, test) feeds it; the game reads it.
#include <array>

#include "engine/base/Math.h"

namespace engine {

enum class Key { F4, F8, Z, J, K, F12, Escape, Space, Count };

class Input {
 public:
  // Called by the engine once a frame is done: forgets this frame's presses and releases.
  void EndFrame();

  // Feeding side.
  void PressKey(Key key) { keysDown_[static_cast<int>(key)] = true; }
  void PointerDown(Vec2 screenPos);
  void PointerMove(Vec2 screenPos) { pointer_ = screenPos; }
  void PointerUp(Vec2 screenPos);

  // Reading side.
  bool GetKeyDown(Key key) const { return keysDown_[static_cast<int>(key)]; }
  bool pointerHeld() const { return held_; }
  bool pointerPressed() const { return pressed_; }
  bool pointerReleased() const { return released_; }
  // Screen pixels, origin at the top left.
  Vec2 pointerPosition() const { return pointer_; }

 private:
  std::array<bool, static_cast<int>(Key::Count)> keysDown_{};
  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
  Vec2 pointer_;
};

}  // namespace engine
