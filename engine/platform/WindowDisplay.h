#pragma once
// The display settings for the desktop window. The window keeps the size the player chose, and a
// desktop has no orientation, so those requests are only recorded; the frame-rate target paces
// the loop and "never sleep" turns the screen saver off.
#include "engine/platform/Display.h"

namespace engine {

class Window;

class WindowDisplay : public Display {
 public:
  explicit WindowDisplay(Window& window) : window_(window) {}

  int width() const override;
  int height() const override;
  void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  void SetResolution(int width, int height, bool fullScreen) override;
  void SetRunInBackground(bool on) override { runInBackground_ = on; }
  void SetNeverSleep() override;
  // A desktop window is not turned; the rules matter on a phone only.
  void SetOrientation(Orientation) override {}
  void SetAutoRotation(const AutoRotationRules&) override {}

  // 0 until the game asks for one.
  int targetFrameRate() const { return targetFrameRate_; }
  int requestedWidth() const { return requestedWidth_; }
  int requestedHeight() const { return requestedHeight_; }
  bool runInBackground() const { return runInBackground_; }

 private:
  Window& window_;
  int targetFrameRate_ = 0;
  int requestedWidth_ = 0;
  int requestedHeight_ = 0;
  bool runInBackground_ = false;
};

}  // namespace engine
