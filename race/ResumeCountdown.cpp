/*
 * Counts a paused race back in: Begin resets the clock and shows the object, Update adds each
 * frame's unscaled time and picks the number, and Finish hides it and sets the game running.
 * Finish and Cancel clear counting_ before they hide the object, because OnDisable takes a set
 * flag to mean the screen was taken down mid-count and would run the game itself.
 */
#include "race/ResumeCountdown.h"

#include <algorithm>
#include <string>

#include "core/GameControl.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiLabel.h"

namespace {

// Each number lands from this much larger: it pulses as it changes.
constexpr float kLandFrom = 0.6f;

void RunGame() {
  if (GameControl* control = GameControl::GetInstance()) {
    control->Running();
  } else {
    engine::Time::timeScale = 1.0f;
  }
}

}  // namespace

void ResumeCountdown::Awake() { label_ = gameObject().GetComponent<engine::UiLabel>(); }

void ResumeCountdown::Begin() {
  if (counting_) return;  // a second tap while it counts
  elapsed_ = 0.0f;
  shown_ = 0;
  counting_ = true;
  gameObject().SetActive(true);
  // Under a hidden parent no frame would come to end the count, so the game runs at once.
  if (!gameObject().activeInHierarchy()) return Finish();
  Show(kFrom);
}

void ResumeCountdown::Cancel() {
  counting_ = false;
  gameObject().SetActive(false);
}

void ResumeCountdown::Show(int number) {
  if (number != shown_ && label_) label_->SetText(std::to_string(number));
  shown_ = number;
  const float step = kSeconds / kFrom;
  // Falls from 1 to 0 during one number's third of a second. At 0.5 s the number is 2, left is 0.5
  // and the scale is 1 + 0.6 * 0.125 = 1.075.
  const float left =
      1.0f - std::clamp((elapsed_ - step * static_cast<float>(kFrom - number)) / step, 0.0f, 1.0f);
  const float scale = 1.0f + kLandFrom * left * left * left;
  transform().localScale = {scale, scale, 1};
}

void ResumeCountdown::Update() {
  if (!counting_) return;
  // Resumed another way (the F4 key) while counting: nothing left to count.
  if (const GameControl* control = GameControl::GetInstance();
      control && control->gameState != GameState::Pause) {
    Cancel();
    return;
  }
  elapsed_ += engine::Time::unscaledDeltaTime;
  if (elapsed_ >= kSeconds) return Finish();
  Show(kFrom - static_cast<int>(elapsed_ / (kSeconds / kFrom)));
}

void ResumeCountdown::Finish() {
  counting_ = false;
  gameObject().SetActive(false);
  RunGame();
}

void ResumeCountdown::OnDisable() {
  if (!counting_) return;
  counting_ = false;
  RunGame();
}
