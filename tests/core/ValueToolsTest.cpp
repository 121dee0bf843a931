/*
 * Checks how amounts and durations are turned into text and how a random selection is drawn from a
 * list. The formatting tests are tables of a value and its expected text, chosen around unit
 * boundaries and the limits of the type. The selection tests install a scripted random source, so
 * that both the chosen elements and the ranges asked for are fixed. That source must be removed
 * before it is destroyed, which the fixture's destructor does.
 */
#include "core/ValueTools.h"

#include "core/MathUtil.h"
#include "engine/base/Random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::Optional;

// One row for the formatting tests: an input and the exact text it must give.
template <class T>
struct Case {
  T value;
  const char* shown;
};

class Long2ShowTest : public ::testing::TestWithParam<Case<int64_t>> {};

TEST_P(Long2ShowTest, ShowsTheCompactForm) {
  EXPECT_EQ(ValueTools::long2show(GetParam().value), GetParam().shown) << GetParam().value;
}

// Two decimals are cut off, not rounded: 12345 gives 12.34K, and 999999 stays 999.99K instead of
// becoming 1000.00K. Each unit is a thousand times the one before, in the order K, M, T, B, aa,
// ab. Negative amounts are written out in full, which also covers the minimum, whose absolute
// value doesn't fit in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Amounts, Long2ShowTest,
    ::testing::Values(Case<int64_t>{0, "0"}, Case<int64_t>{750, "750"}, Case<int64_t>{999, "999"},
                      Case<int64_t>{-20, "-20"}, Case<int64_t>{-5000, "-5000"},
                      Case<int64_t>{std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
                      Case<int64_t>{1'000, "1.00K"}, Case<int64_t>{1'050, "1.05K"},
                      Case<int64_t>{1'009, "1.00K"}, Case<int64_t>{12'345, "12.34K"},
                      Case<int64_t>{999'999, "999.99K"}, Case<int64_t>{1'000'000, "1.00M"},
                      Case<int64_t>{1'090'000, "1.09M"}, Case<int64_t>{1'500'000, "1.50M"},
                      Case<int64_t>{999'999'999, "999.99M"}, Case<int64_t>{1'000'000'000, "1.00T"},
                      Case<int64_t>{2'345'678'901, "2.34T"}, Case<int64_t>{999'999'999'999, "999.99T"},
                      Case<int64_t>{1'000'000'000'000, "1.00B"},
                      Case<int64_t>{1'000'000'000'000'000, "1.00aa"},
                      Case<int64_t>{999'999'999'999'999'999, "999.99aa"},
                      Case<int64_t>{1'000'000'000'000'000'000, "1.00ab"},
                      Case<int64_t>{std::numeric_limits<int64_t>::max(), "9.22ab"}));

class GetFormatTimeTest : public ::testing::TestWithParam<Case<int>> {};

TEST_P(GetFormatTimeTest, ShowsMinutesAndSeconds) {
  EXPECT_EQ(ValueTools::GetFormatTime(GetParam().value), GetParam().shown) << GetParam().value;
}

// Minutes have at least two digits and no upper limit: 2147483647 seconds are 35791394 minutes and
// 7 seconds. Negative input shows as zero.
INSTANTIATE_TEST_SUITE_P(Seconds, GetFormatTimeTest,
                         ::testing::Values(Case<int>{-3, "00:00"},
                                           Case<int>{std::numeric_limits<int>::min(), "00:00"},
                                           Case<int>{0, "00:00"}, Case<int>{59, "00:59"},
                                           Case<int>{61, "01:01"}, Case<int>{599, "09:59"},
                                           Case<int>{600, "10:00"}, Case<int>{6'000, "100:00"},
                                           Case<int>{std::numeric_limits<int>::max(), "35791394:07"}));

class GetFormatTimeBigTest : public ::testing::TestWithParam<Case<int>> {};

TEST_P(GetFormatTimeBigTest, ShowsHoursMinutesAndSeconds) {
  EXPECT_EQ(ValueTools::GetFormatTimeBig(GetParam().value), GetParam().shown) << GetParam().value;
}

// Hours grow past two digits in the same way: 2147483647 seconds are 596523 hours with 847 seconds
// left, which are 14 minutes and 7 seconds.
INSTANTIATE_TEST_SUITE_P(Seconds, GetFormatTimeBigTest,
                         ::testing::Values(Case<int>{-1, "00:00:00"}, Case<int>{0, "00:00:00"},
                                           Case<int>{3'661, "01:01:01"}, Case<int>{35'999, "09:59:59"},
                                           Case<int>{36'000, "10:00:00"}, Case<int>{360'000, "100:00:00"},
                                           Case<int>{std::numeric_limits<int>::max(), "596523:14:07"}));

// Hands out scripted pool indices and records every range it was asked for.
class RecordingRandom : public engine::RandomSource {
 public:
  explicit RecordingRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
  int Range(int minInclusive, int maxExclusive) override {
    ranges.emplace_back(minInclusive, maxExclusive);
    // The number of recorded ranges picks the draw, so call n gets entry n - 1. One call more than
    // scripted makes at() throw, which means an empty script also proves that nothing was drawn.
    return draws_.at(ranges.size() - 1);
  }
  float Range(float minInclusive, float) override { return minInclusive; }

  std::vector<std::pair<int, int>> ranges;

 private:
  std::vector<int> draws_;
};

class GetRandomListTest : public ::testing::Test {
 protected:
  // The destructor body runs before random_ is destroyed, so the global source is cleared while
  // the object it points to still exists.
  ~GetRandomListTest() override { engine::SetRandom(nullptr); }
  void Script(std::vector<int> draws) {
    random_ = std::make_unique<RecordingRandom>(std::move(draws));
    engine::SetRandom(random_.get());
  }
  const std::vector<std::pair<int, int>>& ranges() const { return random_->ranges; }

 private:
  std::unique_ptr<RecordingRandom> random_;
};

TEST_F(GetRandomListTest, DrawsDistinctElementsFromTheShrinkingPool) {
  // Index 2 of four takes 30 and leaves 10, 20, 40; index 0 of those three then takes 10. The
  // second range ends at 3 because a drawn element leaves the pool.
  Script({2, 0});
  EXPECT_THAT(MathUtil::getRandomList(2, {10, 20, 30, 40}), Optional(ElementsAre(30, 10)));
  EXPECT_THAT(ranges(), ElementsAre(std::pair{0, 4}, std::pair{0, 3}));
}

TEST_F(GetRandomListTest, LastIndexOfEachDrawReachesTheEndOfThePool) {
  // The highest index allowed in each round, which would run past the end if the pool and the
  // range didn't shrink together.
  Script({3, 2, 1, 0});
  EXPECT_THAT(MathUtil::getRandomList(4, {10, 20, 30, 40}), Optional(ElementsAre(40, 30, 20, 10)));
}

TEST_F(GetRandomListTest, CountAboveTheListSizeReturnsEveryElement) {
  // Two draws for a count of 5: the count is capped at the list size, and a third draw would
  // throw.
  Script({1, 0});
  EXPECT_THAT(MathUtil::getRandomList(5, {7, 8}), Optional(ElementsAre(8, 7)));
  EXPECT_EQ(ranges().size(), 2u);
}

TEST_F(GetRandomListTest, SingleElementIsReturnedWhateverTheCount) {
  Script({});
  // A list of one is returned whole without a draw, even for a count of 0. Longer lists differ:
  // there, a count of 0 gives an empty result.
  EXPECT_THAT(MathUtil::getRandomList(0, {7}), Optional(ElementsAre(7)));
  EXPECT_THAT(MathUtil::getRandomList(3, {7}), Optional(ElementsAre(7)));
  EXPECT_TRUE(ranges().empty());
}

TEST_F(GetRandomListTest, ZeroOrNegativeCountDrawsNothing) {
  Script({});
  // An empty selection is still a result, unlike the nullopt that an empty source list gives.
  EXPECT_THAT(MathUtil::getRandomList(0, {7, 8}), Optional(ElementsAre()));
  EXPECT_THAT(MathUtil::getRandomList(-1, {7, 8}), Optional(ElementsAre()));
  EXPECT_TRUE(ranges().empty());
}

TEST_F(GetRandomListTest, EmptyListGivesNone) {
  Script({});
  EXPECT_EQ(MathUtil::getRandomList(2, {}), std::nullopt);
}

}  // namespace
