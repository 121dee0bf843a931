#pragma once
// Display settings the game asks for: frame rate, resolution, orientation, sleep.
// The window backend applies them; HeadlessDisplay just records them.

namespace engine {

enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct AutoRotationRules {
  bool portrait = true;
  bool portraitUpsideDown = true;
  bool landscapeLeft = true;
  bool landscapeRight = true;
};

class Display {
 public:
  virtual ~Display() = default;
  virtual int width() const = 0;   // pixels
  virtual int height() const = 0;  // pixels
  virtual void SetTargetFrameRate(int fps) = 0;
  virtual void SetResolution(int width, int height, bool fullScreen) = 0;
  virtual void SetRunInBackground(bool on) = 0;
  virtual void SetNeverSleep() = 0;
  virtual void SetOrientation(Orientation orientation) = 0;
  virtual void SetAutoRotation(const AutoRotationRules& rules) = 0;
};

class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay(int width, int height) : width_(width), height_(height) {}
  // A picture of another size from the next frame on (tests of every screen size).
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
  void SetResolution(int width, int height, bool fullScreen) override {
    requestedWidth = width;
    requestedHeight = height;
    requestedFullScreen = fullScreen;
  }
  void SetRunInBackground(bool on) override { runInBackground = on; }
  void SetNeverSleep() override { neverSleep = true; }
  void SetOrientation(Orientation o) override { orientation = o; }
  void SetAutoRotation(const AutoRotationRules& rules) override { autoRotation = rules; }

  int targetFrameRate = 0;
  int requestedWidth = 0;
  int requestedHeight = 0;
  bool requestedFullScreen = false;
  bool runInBackground = false;
  bool neverSleep = false;
  Orientation orientation = Orientation::Portrait;
  AutoRotationRules autoRotation;

 private:
  int width_;
  int height_;
};

}  // namespace engine
