/*
 * Checks tweens, components that move a value between from and to as frames run. The runner makes
 * 60 frames a second, so the fixture's one-second move from 0 to 100 covers 25 units in 15 frames,
 * and most expected numbers follow from that. Playing enables the tween, and reaching an end in
 * the current direction runs onFinished and disables it again, unless its style repeats. The
 * fixture counts those finishes. Later tests cover curves, Begin, and the scale, rotation, alpha
 * and colour kinds.
 */
#include "engine/tween/Tween.h"

#include "UiTestScene.h"
#include "engine/base/Time.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Tween;
using engine::TweenPosition;
using engine::Vec3;

// A position tween from (0, 0, 0) to (100, 0, 0) over one second, at rest until played.
class TweenTest : public UiTestScene {
 protected:
  TweenTest() {
    tween.from = {0, 0, 0};
    tween.to = {100, 0, 0};
    tween.duration = 1.0f;
    // An enabled tween plays by itself, so it is switched off here to leave the start to each
    // test.
    tween.SetEnabled(false);
    tween.onFinished.Add([this] { ++finishes; });
  }
  float x() const { return mover.transform().localPosition.x; }

  // The tween refers to a component on mover, so mover has to be declared before it.
  GameObject& mover = scene.CreateObject("mover", &uiObject);
  TweenPosition& tween = mover.AddComponent<TweenPosition>();
  int finishes = 0;
};

TEST_F(TweenTest, PlaysForwardToTheEndThenStopsAndCallsBackOnce) {
  tween.PlayForward();
  runner.RunFrames(30);
  EXPECT_NEAR(x(), 50, 1e-3);
  EXPECT_TRUE(tween.enabled());
  runner.RunFrames(30);
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_FALSE(tween.enabled()) << "a once tween disables itself at its end";
  EXPECT_EQ(finishes, 1);
  runner.RunFrames(30);
  EXPECT_EQ(finishes, 1);
}

TEST_F(TweenTest, PlaysBackwardsFromWhereItIs) {
  tween.PlayForward();
  runner.RunFrames(45);
  // 45 frames forward reach 75. From there 15 frames back give 50 and 30 more give 0, so the far
  // end is never reached and the one finish is the one at the start.
  tween.PlayReverse();
  runner.RunFrames(15);
  EXPECT_NEAR(x(), 50, 1e-3) << "turns round at 75 without a jump";
  runner.RunFrames(30);
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_EQ(tween.tweenFactor(), 0.0f);
  EXPECT_EQ(finishes, 1) << "reaching the start in reverse is a finish too";
}

TEST_F(TweenTest, ResetGoesToTheStartOfTheCurrentDirectionAtOnce) {
  tween.ResetToBeginning();
  EXPECT_FLOAT_EQ(x(), 0);
  tween.PlayReverse();
  // Reset moves the value to 100 but keeps the reverse direction and the playing state, so the
  // next 60 frames run down to 0.
  tween.ResetToBeginning();
  EXPECT_FLOAT_EQ(x(), 100) << "in reverse the beginning is the end value";
  EXPECT_EQ(tween.tweenFactor(), 1.0f);
  runner.RunFrames(60);
  EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(TweenTest, PlayingForwardAtTheEndFinishesAgainRatherThanRestarting) {
  tween.PlayForward();
  runner.RunFrames(60);
  // The tween already stands at its end, so one frame is enough to finish again, with x unchanged.
  tween.PlayForward();
  runner.RunFrames(1);
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_EQ(finishes, 2);

  tween.ResetToBeginning();
  tween.PlayForward();
  runner.RunFrames(6);
  EXPECT_NEAR(x(), 10, 1e-3) << "rewinding first replays it";
}

TEST_F(TweenTest, EnablingPlaysInTheCurrentDirectionAndToggleTurnsIt) {
  tween.SetEnabled(true);
  runner.RunFrames(60);
  EXPECT_FLOAT_EQ(x(), 100);
  // Toggle turns the finished tween round and starts it again, so half a second later it is
  // halfway back.
  tween.Toggle();
  runner.RunFrames(30);
  EXPECT_NEAR(x(), 50, 1e-3);
  EXPECT_FALSE(tween.playingForward());
}

TEST_F(TweenTest, AFinishCallbackMayReplayTheTween) {
  int bounces = 0;
  // Replays on the first finish only; without the count the tween would be started again at its
  // second finish too. The PlayReverse made inside the callback has to survive the disabling that
  // belongs to the finish.
  tween.onFinished.Add([&] {
    if (bounces++ == 0) tween.PlayReverse();
  });
  tween.PlayForward();
  runner.RunFrames(60);
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_TRUE(tween.enabled()) << "replayed from its own callback";
  runner.RunFrames(60);
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_EQ(finishes, 2);
  EXPECT_FALSE(tween.enabled());
}

TEST_F(TweenTest, ACloseCallbackRemovedByItsHandleRunsOnlyForThatClose) {
  // The panels' pattern: closing adds a callback that removes itself and hides the panel.
  tween.SetTweenFactor(1.0f);
  engine::CallbackHandle close = 0;
  int closes = 0;
  // The handle is captured by reference because it gets its value only when Add returns, after the
  // lambda is made. The callback removes itself while the list is being run, which the list has to
  // allow.
  close = tween.onFinished.Add([&] {
    ++closes;
    tween.onFinished.Remove(close);
    mover.SetActive(false);
  });
  tween.PlayReverse();
  // One frame more than the second the tween needs, so rounding cannot leave it short of the end.
  runner.RunFrames(61);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(mover.activeSelf());

  mover.SetActive(true);
  tween.PlayForward();
  runner.RunFrames(61);
  EXPECT_EQ(closes, 1) << "opening again does not close it";
  EXPECT_TRUE(mover.activeSelf());
}

struct StyleCase {
  Tween::Style style;
  int frames;
  float expectedX;
  bool forwardAfter;
};

// TweenTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TweenStyleTest : public TweenTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(TweenStyleTest, RepeatingStylesNeverFinish) {
  const StyleCase& c = GetParam();
  tween.style = c.style;
  tween.PlayForward();
  runner.RunFrames(c.frames);
  EXPECT_NEAR(x(), c.expectedX, 1e-2);
  EXPECT_EQ(tween.playingForward(), c.forwardAfter);
  EXPECT_EQ(finishes, 0);
  EXPECT_TRUE(tween.enabled());
}

// 90 frames are 1.5 passes and 150 are 2.5. Loop starts over at 0 and is at 50 going forward both
// times. PingPong is on its way back at 1.5 and forward again at 2.5. As x is 50 in all four, the
// direction is what tells the styles apart.
INSTANTIATE_TEST_SUITE_P(Styles, TweenStyleTest,
                         ::testing::Values(StyleCase{Tween::Style::Loop, 90, 50, true},
                                           StyleCase{Tween::Style::Loop, 150, 50, true},
                                           StyleCase{Tween::Style::PingPong, 90, 50, false},
                                           StyleCase{Tween::Style::PingPong, 150, 50, true}));

TEST_F(TweenTest, DelayWaitsAfterEachStartAndGameTimeScaleApplies) {
  tween.delay = 0.5f;
  tween.PlayForward();
  runner.RunFrames(30);
  EXPECT_FLOAT_EQ(x(), 0) << "still waiting";
  runner.RunFrames(30);
  // The tolerance covers a frame more or less around the end of the delay: one frame moves x by
  // about 1.67.
  EXPECT_NEAR(x(), 50, 2.0f);

  engine::Time::timeScale = 0.0f;
  runner.RunFrames(30);
  EXPECT_NEAR(x(), 50, 2.0f) << "paused game time stops it";
  tween.ignoreTimeScale = true;
  runner.RunFrames(30);
  EXPECT_GT(x(), 90) << "unless it runs on real time";
  // The time scale is static and outlives the fixture, so it is put back for the tests that
  // follow.
  engine::Time::timeScale = 1.0f;
}

TEST_F(TweenTest, AHiddenTweenWaitsAndGoesOnWhenShown) {
  tween.PlayForward();
  runner.RunFrames(15);
  // The 60 hidden frames add nothing: 15 before and 15 after make 30, which is 50.
  mover.SetActive(false);
  runner.RunFrames(60);
  EXPECT_NEAR(x(), 25, 1e-3);
  mover.SetActive(true);
  runner.RunFrames(15);
  EXPECT_NEAR(x(), 50, 1e-3);
}

TEST_F(TweenTest, BackOvershootsOpeningButTheReverseCurveClosesWithoutOne) {
  auto& pop = mover.AddComponent<engine::TweenScale>();
  pop.from = {0, 0, 0};
  pop.to = {1, 1, 1};
  pop.duration = 0.5f;
  pop.curve = engine::TweenCurve::Back;
  pop.reverseCurve = engine::TweenCurve::EaseIn;
  float largest = 0;
  // The peak is recorded frame by frame because the overshoot is over by the end, where the scale
  // is exactly 1. No PlayForward is needed, as the new component is enabled.
  for (int i = 0; i < 30; ++i) {
    runner.RunFrames(1);
    largest = std::max(largest, mover.transform().localScale.x);
  }
  EXPECT_GT(largest, 1.05f);
  EXPECT_FLOAT_EQ(mover.transform().localScale.x, 1.0f);

  pop.PlayReverse();
  // Starts the peak anew, or the overshoot from opening would fail the check on closing.
  largest = 0;
  for (int i = 0; i < 30; ++i) {
    runner.RunFrames(1);
    largest = std::max(largest, mover.transform().localScale.x);
  }
  EXPECT_LE(largest, 1.0f);
  EXPECT_FLOAT_EQ(mover.transform().localScale.x, 0.0f);
}

TEST_F(TweenTest, BeginPlaysFromThePresentValueAndReusesTheTween) {
  mover.transform().localPosition = {10, 20, 0};
  // The present position becomes the start and 0.5 s replaces the fixture's duration, so after 15
  // frames y is halfway from 20 to 120, at 70.
  TweenPosition& begun = TweenPosition::Begin(mover, 0.5f, {10, 120, 0});
  EXPECT_EQ(&begun, &tween);
  runner.RunFrames(15);
  EXPECT_NEAR(mover.transform().localPosition.y, 70, 1e-3);
  runner.RunFrames(15);
  EXPECT_EQ(mover.transform().localPosition, (Vec3{10, 120, 0}));
  EXPECT_EQ(finishes, 1) << "callbacks added before stay";

  GameObject& other = scene.CreateObject("other");
  // As rotations, 0 and 360 degrees are the same, so blending quaternions would show no turn at
  // all.
  auto& turn = engine::TweenRotation::Begin(other, 1.0f, {0, 0, 360});
  runner.RunFrames(30);
  EXPECT_NEAR(other.transform().localEulerAngles().z, 180, 1e-2)
      << "angles are interpolated, so 360 is a full turn";
  EXPECT_EQ(other.GetComponent<engine::TweenRotation>(), &turn);
}

TEST_F(TweenTest, AlphaAndColourTweensDriveTheWidgetOnTheirObject) {
  auto& widget = mover.AddComponent<engine::UiWidget>();
  engine::TweenAlpha::Begin(mover, 1.0f, 0.0f);
  // Both tweens run on one object. Green falls from 1 to 0 and is 0.5 halfway, while red is 1 at
  // both ends and must not move.
  engine::TweenColor::Begin(mover, 1.0f, {1, 0, 0, 1});
  runner.RunFrames(30);
  EXPECT_NEAR(widget.alpha, 0.5f, 1e-3);
  EXPECT_NEAR(widget.color.g, 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(widget.color.r, 1.0f);

  GameObject& bare = scene.CreateObject("bare");
  auto& fade = engine::TweenAlpha::Begin(bare, 0.1f, 0.0f);
  // Ten frames, where 0.1 s needs six.
  runner.RunFrames(10);
  EXPECT_FALSE(fade.enabled()) << "without a widget it runs and finishes, changing nothing";
}

}  // namespace
