#pragma once
// Paces the window's frames: never faster than the target rate and evenly spaced. It sleeps
// for the bulk of the wait and spins the last moment, since the system wakes sleepers late.
// A frame that ran late starts a fresh schedule instead of rushing the ones after it.
#include <functional>

namespace engine {

class FramePacer {
 public:
  // `now` in seconds, `sleep` for about the given seconds; the defaults are SDL's clock.
  FramePacer(std::function<double()> now, std::function<void(double)> sleep);
  FramePacer();

  void SetFrameRate(int fps);
  double frameSeconds() const { return period_; }

  // Waits until the next frame is due; returns the seconds since the previous one began.
  double WaitForNextFrame();

 private:
  std::function<double()> now_;
  std::function<void(double)> sleep_;
  double period_ = 1.0 / 60.0;
  double due_;
  double last_;
};

}  // namespace engine
