#pragma once
// The moment a resumed race gives the player: 3, 2, 1 over about a second while game time
// still stands, then the road moves again. Counted in unscaled time, frame by frame, so it
// waits while the app is away and stops if the screen goes.
#include "engine/scene/Component.h"

namespace engine {
class UiLabel;
}

class ResumeCountdown : public engine::Component {
 public:
  static constexpr float kSeconds = 1.0f;
  static constexpr int kFrom = 3;

  // Shows the count from 3; the game runs again when it ends.
  void Begin();
  // Hides it and leaves the game paused (paused again mid-count).
  void Cancel();
  bool counting() const { return counting_; }

  void Awake() override;
  void Update() override;
  // Taken down mid-count with its screen: the game is not left standing.
  void OnDisable() override;

 private:
  void Show(int number);
  void Finish();

  engine::UiLabel* label_ = nullptr;
  float elapsed_ = 0.0f;
  int shown_ = 0;
  bool counting_ = false;
};
