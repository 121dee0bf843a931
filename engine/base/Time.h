#pragma once
// Game time of the current frame. Game time is scaled by timeScale (0 pauses it);
// physics and fixed-step hooks advance in steps of fixedDeltaTime.
namespace engine {

struct Time {
  static inline float deltaTime = 0.0f;
  static inline float unscaledDeltaTime = 0.0f;
  static inline float timeScale = 1.0f;
  static inline float fixedDeltaTime = 0.02f;
  static inline double time = 0.0;
  static inline double unscaledTime = 0.0;
  static inline long frameCount = 0;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    time = unscaledTime = 0.0;
    frameCount = 0;
  }
};

}  // namespace engine
