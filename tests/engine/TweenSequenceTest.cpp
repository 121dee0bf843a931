/*
 * Checks sequences of waits, turns and callbacks that run as a component on a game object. Wobble
 * builds the shared example at rest; Play starts it and the runner advances time, so the tests
 * compare the angle and the count of finished passes at chosen moments. One pass takes 2 + 0.3 +
 * 0.5 + 0.8 = 3.6 s, which the times in the tests are built on. A sequence leaves its object when
 * it finishes or is killed, so references to it are good only until then.
 */
#include "engine/tween/Sequence.h"

#include "UiTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::LocalRotateTo;
using engine::Sequence;

// The gift's wobble: wait 2 s, then turn to 30°, -15° and back to 0° about z.
class TweenSequenceTest : public UiTestScene {
 protected:
  Sequence& Wobble(int loops) {
    return Sequence::Create(wobbler)
        .AppendInterval(2.0f)
        .Append(LocalRotateTo(wobbler, {0, 0, 30}, 0.3f))
        .Append(LocalRotateTo(wobbler, {0, 0, -15}, 0.5f))
        .Append(LocalRotateTo(wobbler, {0, 0, 0}, 0.8f))
        .AppendCallback([this] { ++passes; })
        .SetLoops(loops);
  }
  // The z angle in -180..180.
  float z() const {
    // An angle of 345 becomes -15, so the turn below zero can be compared as a plain number.
    const float a = wobbler.transform().localEulerAngles().z;
    return a > 180 ? a - 360 : a;
  }

  GameObject& wobbler = scene.CreateObject("wobbler");
  int passes = 0;
};

TEST_F(TweenSequenceTest, WaitsThenRotatesStepByStep) {
  Sequence& wobble = Wobble(1);
  runner.RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(z(), 0) << "nothing moves before Play";
  wobble.Play();
  runner.RunSeconds(1.9f);
  EXPECT_NEAR(z(), 0, 1e-3) << "still in the interval";
  runner.RunSeconds(0.4f);  // 2.3 s
  EXPECT_NEAR(z(), 30, 0.5);
  runner.RunSeconds(0.5f);  // 2.8 s
  EXPECT_NEAR(z(), -15, 0.5);
  EXPECT_EQ(passes, 0);
  // Just past the 3.6 s end of the pass, so the callback after the last turn has run.
  runner.RunSeconds(0.85f);  // 3.65 s
  EXPECT_NEAR(z(), 0, 0.5);
  EXPECT_EQ(passes, 1);
}

TEST_F(TweenSequenceTest, TurnsTheShortWayBetweenAngles) {
  Sequence& wobble = Wobble(1);
  wobble.Play();
  runner.RunSeconds(2.3f);
  float lowest = z();
  // At 60 frames a second these 30 frames span the whole 0.5 s turn from 30 to -15.
  for (int i = 0; i < 30; ++i) {
    runner.RunFrames(1);
    lowest = std::min(lowest, z());
    EXPECT_GE(z(), -15.5f) << "30 to -15 passes through 0, not round the back";
  }
  EXPECT_NEAR(lowest, -15, 0.5);
}

TEST_F(TweenSequenceTest, AnEndlessLoopKeepsRepeating) {
  Sequence& wobble = Wobble(-1);
  wobble.Play();
  // Ends 0.1 s into the fourth pass, clear of the boundary, so rounding in the frame times cannot
  // change the count.
  runner.RunSeconds(3.6f * 3 + 0.1f);
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(wobble.completedLoops(), 3);
  EXPECT_TRUE(wobble.isPlaying());
  runner.RunSeconds(3.6f * 2);
  EXPECT_EQ(passes, 5);
}

TEST_F(TweenSequenceTest, AFiniteSequenceRemovesItselfWhenDone) {
  Wobble(2).Play();
  // Two passes take 7.2 s. The component is looked up afterwards because a kept reference would no
  // longer be valid.
  runner.RunSeconds(7.3f);
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(wobbler.GetComponent<Sequence>(), nullptr);
  EXPECT_EQ(tweens.runningCount(), 0u);
}

TEST_F(TweenSequenceTest, KillWithCompleteJumpsToTheEndOfThePass) {
  GameObject& other = scene.CreateObject("other");
  Sequence& turn = Sequence::Create(other)
                       .Append(LocalRotateTo(other, {0, 0, 30}, 1.0f))
                       .Append(LocalRotateTo(other, {0, 0, 60}, 1.0f))
                       .AppendCallback([this] { ++passes; })
                       .SetLoops(-1)
                       .Play();
  runner.RunSeconds(0.5f);
  // Halfway through the first turn with the second not begun: both are brought to their ends in
  // order, leaving 60 rather than 30.
  turn.Kill(true);
  EXPECT_NEAR(other.transform().localEulerAngles().z, 60, 1e-3) << "every step ahead jumped to its end";
  EXPECT_EQ(passes, 0) << "no callbacks run on a kill";
  runner.RunSeconds(1.0f);
  EXPECT_NEAR(other.transform().localEulerAngles().z, 60, 1e-3);
  EXPECT_EQ(other.GetComponent<Sequence>(), nullptr) << "gone at the end of the frame";
}

TEST_F(TweenSequenceTest, KillWithoutCompleteLeavesItWhereItWas) {
  Sequence& wobble = Wobble(-1);
  wobble.Play();
  // Halfway through the 0.3 s turn to 30; the check below makes sure it has really left zero
  // before the kill.
  runner.RunSeconds(2.15f);
  const float held = z();
  ASSERT_GT(held, 5);
  wobble.Kill(false);
  runner.RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(z(), held);
}

TEST_F(TweenSequenceTest, ASequenceDiesWithItsObject) {
  Wobble(-1).Play();
  runner.RunSeconds(2.1f);
  ASSERT_EQ(tweens.runningCount(), 1u);
  scene.Destroy(&wobbler);
  runner.RunFrames(2);
  EXPECT_EQ(tweens.runningCount(), 0u);
  EXPECT_EQ(passes, 0);
}

}  // namespace
