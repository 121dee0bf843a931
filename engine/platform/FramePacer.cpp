/*
 * Holds each frame until its due time and reports the seconds since the last one. The constructor
 * reads the clock once to start both times, and SetFrameRate shifts the pending due time by the
 * change in period, so a new rate applies to the current wait.
 */
#include "engine/platform/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Sleeping can overshoot by a millisecond or two; this much is left to the spin.
constexpr double kSpinSeconds = 0.002;
constexpr int kMaxFrameRate = 60;

}  // namespace

FramePacer::FramePacer(std::function<double()> now, std::function<void(double)> sleep)
    : now_(std::move(now)), sleep_(std::move(sleep)) {
  last_ = now_();
  due_ = last_ + period_;
}

FramePacer::FramePacer()
    : FramePacer(
          [] {
            return static_cast<double>(SDL_GetPerformanceCounter()) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
          },
          [](double seconds) { SDL_Delay(static_cast<Uint32>(std::floor(seconds * 1000.0))); }) {}

void FramePacer::SetFrameRate(int fps) {
  const int rate = fps > 0 ? std::min(fps, kMaxFrameRate) : kMaxFrameRate;
  const double period = 1.0 / rate;
  if (period == period_) return;
  due_ += period - period_;
  period_ = period;
}

double FramePacer::WaitForNextFrame() {
  double now = now_();
  if (now < due_) {
    if (due_ - now > kSpinSeconds) sleep_(due_ - now - kSpinSeconds);
    while ((now = now_()) < due_) {
    }
  }
  const double elapsed = now - last_;
  last_ = now;
  // At a 50 ms period with due at 100, waking at 120 makes the next due 150; waking at 160 is over
  // a period late, so it becomes 210.
  due_ = now - due_ > period_ ? now + period_ : due_ + period_;
  return elapsed;
}

}  // namespace engine
