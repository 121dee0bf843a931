#include "services/VideoPanel.h"

#include "engine/base/Time.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/store/ActionAudit.h"

#include <algorithm>
#include <utility>

VideoPanel::Layout VideoPanel::LayoutFor(float width, float height) {
  // Sizes follow the height alone: at 1080 by 1920 the unit is 1 and the close button starts at x
  // = 1080 - 150 - 40 = 890.
  const float unit = height / 1920.0f;
  const float button = 150.0f * unit;
  const float margin = 40.0f * unit;
  return {
      .closeButton = {width - button - margin, margin, button, button},
      .progressBar = {margin, height - margin - 24.0f * unit, width - 2 * margin, 24.0f * unit},
  };
}

bool VideoPanel::Show(std::string title, Ended ended, std::function<void()> clicked) {
  if (showing_) return false;
  showing_ = true;
  shownFrame_ = engine::Time::frameCount;
  elapsed_ = 0.0f;
  title_ = std::move(title);
  ended_ = std::move(ended);
  clicked_ = std::move(clicked);
  return true;
}

void VideoPanel::AfterTimers(float) {
  if (!showing_) return;
  // The cap keeps remaining() from going below zero after a long frame.
  elapsed_ = std::min(kSeconds, elapsed_ + engine::Time::unscaledDeltaTime);
  engine::Engine& engine = engine::Engine::Current();
  const engine::Input& input = engine.input();
  // The tap that asked for the video must not also close it.
  if (input.pointerPressed() && engine::Time::frameCount > shownFrame_) {
    const Layout layout = LayoutFor(static_cast<float>(engine.display().width()),
                                    static_cast<float>(engine.display().height()));
    // Tested before the time limit, so a close tap in the very last frame still counts as closed
    // early.
    if (layout.closeButton.Contains(input.pointerPosition())) return End(false);
    if (clicked_) clicked_();
  }
  if (elapsed_ >= kSeconds) End(true);
}

void VideoPanel::End(bool watchedToEnd) {
  // Cleared before the handler runs, because Show refuses while this is true.
  showing_ = false;
  clicked_ = nullptr;
  // The handler may start the next video.
  Ended ended = std::move(ended_);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  ended_ = nullptr;
  // Its payout is an action of the player's like a tap.
  const engine::ActionScope action("end of the stand-in video", watchedToEnd ? "watched" : "closed early");
  if (ended) ended(watchedToEnd);
}
