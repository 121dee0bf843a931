/*
 * Checks the engine services that games read time, chance, input and files through. The clock, the
 * random source and the input are driven by hand, so their results are exact. The file test needs
 * a whole engine, because a request is answered while a frame runs and not when it is made.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"

namespace {

struct DateCase {
  engine::LocalDateTime date;
  int dayOfYear;
  int64_t millis;
};

TEST(ClockTest, MillisecondsCountFromYearOne) {
  // One day is 24 * 60 * 60 * 1000 = 86,400,000 ms. 1 March 2024 is day 31 + 29 + 1 = 61, which
  // holds only if the leap day is counted.
  const DateCase cases[] = {
      {{1, 1, 1, 0, 0, 0, 0}, 1, 0},
      {{1, 1, 2, 0, 0, 0, 0}, 2, 86'400'000},
      {{2024, 3, 1, 0, 0, 0, 0}, 61, 63'844'848'000'000},
      {{2026, 12, 17, 12, 0, 0, 0}, 351, 63'933'105'600'000},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(engine::DayOfYear(c.date), c.dayOfYear) << c.date.year;
    EXPECT_EQ(engine::ToMillisSinceYear1(c.date), c.millis) << c.date.year;
    const engine::LocalDateTime back = engine::FromMillisSinceYear1(c.millis);
    EXPECT_EQ(back.year, c.date.year);
    EXPECT_EQ(back.month, c.date.month);
    EXPECT_EQ(back.day, c.date.day);
    EXPECT_EQ(back.hour, c.date.hour);
  }
}

TEST(ClockTest, FixedClockMovesAcrossMonthAndYearEnds) {
  engine::FixedClock clock({2026, 12, 31, 23, 59, 59, 500});
  // 500 + 600 ms carries one second and leaves 100 ms; that second carries through minute, hour,
  // day and month into the new year.
  clock.AdvanceMillis(600);
  const engine::LocalDateTime t = clock.Now();
  EXPECT_EQ(t.year, 2027);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.millisecond, 100);
}

TEST(RandomTest, ScriptedDrawsComeInOrderAndStayInRange) {
  engine::ScriptedRandom random;
  random.PushInt(2);
  // Lies outside the range asked for below, so it comes back as 3: the upper bound 4 is itself
  // excluded.
  random.PushInt(9);
  EXPECT_EQ(random.Range(0, 4), 2);
  EXPECT_EQ(random.Range(0, 4), 3);
  EXPECT_EQ(random.Range(5, 9), 5) << "an empty queue gives the lowest value";
}

TEST(InputTest, PressesLastOneFrameAndHoldingLastsUntilRelease) {
  engine::Input input;
  input.PressKey(engine::Key::F4);
  input.PointerDown({10, 20});
  EXPECT_TRUE(input.GetKeyDown(engine::Key::F4));
  EXPECT_TRUE(input.pointerPressed());
  // Ends the one-frame flags for key and pointer, while the held state stays until PointerUp.
  input.EndFrame();
  EXPECT_FALSE(input.GetKeyDown(engine::Key::F4));
  EXPECT_FALSE(input.pointerPressed());
  EXPECT_TRUE(input.pointerHeld());
  input.PointerUp({11, 21});
  EXPECT_TRUE(input.pointerReleased());
  EXPECT_FALSE(input.pointerHeld());
}

TEST(StreamingAssetsTest, AnswersOnALaterFrame) {
  const std::string dir = ::testing::TempDir();
  std::ofstream(dir + "/hello.txt") << "hi";
  engine::HeadlessDisplay display(10, 10);
  engine::Engine engine(display, dir);
  auto found = engine.streamingAssets().Request("/hello.txt");
  auto missing = engine.streamingAssets().Request("/nope.txt");
  EXPECT_FALSE(found->isDone());
  // One frame completes both requests; a missing file also counts as done and reports its path in
  // the error.
  engine::HeadlessRunner(engine).RunFrames(1);
  ASSERT_TRUE(found->isDone());
  EXPECT_EQ(found->text(), "hi");
  EXPECT_TRUE(found->error().empty());
  EXPECT_TRUE(missing->isDone());
  EXPECT_NE(missing->error().find("nope.txt"), std::string::npos);
}

}  // namespace
