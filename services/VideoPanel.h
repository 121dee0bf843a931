#pragma once
// The desktop stand-in for an advert video: a full-screen panel of our own drawing that counts
// down about five seconds and can be closed early. While it shows it takes the pointer, so the
// game must not act on it (capturesInput).
#include "engine/platform/Renderer.h"
#include "engine/scene/Engine.h"

#include <functional>
#include <string>

class VideoPanel : public engine::FrameSystem {
 public:
  static constexpr float kSeconds = 5.0f;

  // Where the panel's parts sit on a screen of the given size, in pixels.
  struct Layout {
    engine::RectF closeButton;
    engine::RectF progressBar;
  };
  static Layout LayoutFor(float width, float height);

  using Ended = std::function<void(bool watchedToEnd)>;
  // Plays a video; `ended` runs once when it is over. `clicked` runs for a tap on the video
  // outside the close button. False, and nothing happens, while another video is showing.
  bool Show(std::string title, Ended ended, std::function<void()> clicked = {});

  bool showing() const { return showing_; }
  bool capturesInput() const { return showing_; }
  const std::string& title() const { return title_; }
  float elapsed() const { return elapsed_; }
  float remaining() const { return kSeconds - elapsed_; }

  // Counts down in real time (a paused game still plays its video) and reads taps.
  void AfterTimers(float dt) override;

 private:
  void End(bool watchedToEnd);

  bool showing_ = false;
  long shownFrame_ = 0;
  float elapsed_ = 0.0f;
  std::string title_;
  Ended ended_;
  std::function<void()> clicked_;
};
