#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

namespace {

// A clock that moves only when slept on, plus a sliver per reading so spinning ends.
struct FakeClock {
  double now = 100.0;
  double slept = 0.0;
  int sleeps = 0;

  engine::FramePacer Pacer() {
    return engine::FramePacer([this] { return now += 1e-5; },
                              [this](double s) {
                                now += s;
                                slept += s;
                                ++sleeps;
                              });
  }
};

constexpr double kFrame = 1.0 / 60.0;

TEST(FramePacerTest, QuickFramesAreHeldToSixtyASecondEvenlySpaced) {
  FakeClock clock;
  engine::FramePacer pacer = clock.Pacer();
  const double start = clock.now;
  for (int i = 0; i < 30; ++i) EXPECT_NEAR(pacer.WaitForNextFrame(), kFrame, 1e-4) << i;
  EXPECT_NEAR(clock.now - start, 30 * kFrame, 1e-3);
  // Most of each wait was slept, not spun.
  EXPECT_EQ(clock.sleeps, 30);
  EXPECT_GT(clock.slept, 30 * (kFrame - 0.003));
}

TEST(FramePacerTest, ALateFrameStartsAFreshScheduleInsteadOfRushing) {
  FakeClock clock;
  engine::FramePacer pacer = clock.Pacer();
  pacer.WaitForNextFrame();
  clock.now += 0.1;  // a slow frame
  EXPECT_NEAR(pacer.WaitForNextFrame(), 0.1, 1e-3);
  // The frames after it still take a whole frame each.
  EXPECT_NEAR(pacer.WaitForNextFrame(), kFrame, 1e-4);
  EXPECT_NEAR(pacer.WaitForNextFrame(), kFrame, 1e-4);
}

TEST(FramePacerTest, FrameRateIsCappedAtSixty) {
  struct Case {
    int fps;
    double seconds;
  };
  const Case cases[] = {{60, kFrame}, {30, 1.0 / 30.0}, {120, kFrame}, {0, kFrame}, {-1, kFrame}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    FakeClock clock;
    engine::FramePacer pacer = clock.Pacer();
    pacer.SetFrameRate(c.fps);
    EXPECT_DOUBLE_EQ(pacer.frameSeconds(), c.seconds);
    pacer.WaitForNextFrame();
    EXPECT_NEAR(pacer.WaitForNextFrame(), c.seconds, 1e-4);
  }
}

}  // namespace
