/*
 * Checks the population curve against win rules simple enough to work out the shares by hand, then
 * the chart file and one real race. The rule passed to SimulatePopulation is asked with a level's
 * index, a reaction step and a road seed, so the curve tests drive no race. The curve that comes
 * back has one LevelShare per level, in the order of the list. The last test drives real races on
 * the asset folder to find a lost one and revive it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/TempDir.h"  // tests/engine
#include "tools/roadcheck/Population.h"
#include "tools/roadcheck/RoadRace.h"

// The chart's PLplot keeps what fontconfig and ltdl gave it until the process ends; the leak
// checker of the sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libltdl.so\n"; }

namespace {

using roadcheck::LevelShare;
using roadcheck::SimulatePopulation;

const std::vector<int> kLevels{1, 2, 3};
constexpr uint32_t kRoads = 20;
// With 20000 independent players a share strays by about 0.0035 at most (one standard deviation),
// so the 0.01 tolerances below leave room for chance.
constexpr uint32_t kPlayers = 20000;

TEST(Population, EveryoneGoesThroughLevelsThatAreAlwaysWon) {
  const auto curve =
      SimulatePopulation(kLevels, kRoads, kPlayers, [](size_t, int, uint32_t) { return true; });
  ASSERT_EQ(curve.size(), 3u);
  for (const LevelShare& s : curve) {
    EXPECT_DOUBLE_EQ(s.reached, 1.0);
    EXPECT_DOUBLE_EQ(s.firstTry, 1.0);
    EXPECT_DOUBLE_EQ(s.quit, 0.0);
  }
}

TEST(Population, ALevelNoOneWinsIsWhereEveryoneGivesUp) {
  // The rule gets the index into kLevels, not the level's number: index 1 is level 2.
  const auto curve =
      SimulatePopulation(kLevels, kRoads, kPlayers, [](size_t level, int, uint32_t) { return level != 1; });
  EXPECT_DOUBLE_EQ(curve[1].reached, 1.0);
  EXPECT_DOUBLE_EQ(curve[1].firstTry, 0.0);
  EXPECT_DOUBLE_EQ(curve[1].quit, 1.0);
  EXPECT_DOUBLE_EQ(curve[2].reached, 0.0);
}

TEST(Population, OnlyTheQuickestWinALevelOnlyTheQuickestCanWin) {
  // Step 0 takes the reactions nearest 0.18 s: a tenth of the range 0.18-0.40.
  const auto curve = SimulatePopulation(
      kLevels, kRoads, kPlayers, [](size_t level, int step, uint32_t) { return level != 0 || step == 0; });
  // Other steps lose on all roads here, so no retry helps them: a tenth goes on and nine tenths
  // quit at index 0.
  EXPECT_NEAR(curve[1].reached, 0.1, 0.01);
  EXPECT_NEAR(curve[0].quit, 0.9, 0.01);
  EXPECT_FLOAT_EQ(roadcheck::ReactionOfStep(0), roadcheck::kQuickestReaction);
  EXPECT_FLOAT_EQ(roadcheck::ReactionOfStep(roadcheck::kReactionSteps - 1), roadcheck::kSlowestReaction);
}

TEST(Population, PlayersGiveUpAfterTheirRunOfLossesAndRetryOnFreshRoads) {
  // One road in twenty is won: a player of persistence k gives up with chance 0.95^k.
  const auto curve =
      SimulatePopulation({1}, kRoads, kPlayers, [](size_t, int, uint32_t seed) { return seed == 7; });
  // Persistence is taken as evenly spread, so the expected share is the mean of 0.95^k; k = 2
  // alone would give 0.9025. Retrying the same lost road would instead leave 0.95 quitting.
  double expected = 0.0;
  for (int k = roadcheck::kLeastPersistence; k <= roadcheck::kMostPersistence; ++k)
    expected += std::pow(0.95, k);
  expected /= roadcheck::kMostPersistence - roadcheck::kLeastPersistence + 1;
  EXPECT_NEAR(curve[0].quit, expected, 0.01);
  EXPECT_NEAR(curve[0].firstTry, 0.05, 0.01);
}

TEST(Population, ThePopulationSeedRepeatsTheCurve) {
  // The result hangs on both the road and the reaction, so a change in either draw can show in the
  // curve.
  const auto half = [](size_t, int step, uint32_t seed) {
    return (seed + static_cast<uint32_t>(step)) % 2 == 0;
  };
  const auto a = SimulatePopulation(kLevels, kRoads, 500, half, 3);
  const auto b = SimulatePopulation(kLevels, kRoads, 500, half, 3);
  // Compared exactly, since a repeated seed has to repeat each draw.
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].reached, b[i].reached);
    EXPECT_EQ(a[i].firstTry, b[i].firstTry);
  }
}

TEST(Population, TheChartIsWrittenOrRefused) {
  TempDir dir;
  const std::vector<LevelShare> curve{{1, 1.0, 0.9, 0.0}, {2, 1.0, 0.8, 0.1}, {3, 0.9, 0.7, 0.0}};
  const std::string png = dir.path() + "/curve.png";
  EXPECT_TRUE(roadcheck::WritePopulationChart(curve, 100, png));
  EXPECT_FALSE(roadcheck::WritePopulationChart(curve, 100, dir.path() + "/no/such/folder/curve.png"));
}

// The revival as the fail panel's video gives it: a lost race goes on from the crash.
TEST(PopulationRace, ALostRaceIsRevivedOnceAndDrivenOn) {
  // The first lost road is enough; if all 20 are won the test fails instead of passing unchecked.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const auto plain =
        roadcheck::DriveRace(GEARYARD_ASSET_DIR, 1, seed, roadcheck::Driver::never).result.value();
    if (plain.won) continue;
    // The reaction is passed only to reach the last argument, which turns the revival on.
    const auto revived = roadcheck::DriveRace(GEARYARD_ASSET_DIR, 1, seed, roadcheck::Driver::never,
                                              roadcheck::kHumanReaction, true)
                             .result.value();
    EXPECT_FALSE(plain.revived);
    EXPECT_TRUE(revived.revived);
    EXPECT_GT(revived.seconds, plain.seconds + 0.4f) << "the start panel's look and more driving";
    return;
  }
  FAIL() << "no lost race on level 1 to revive";
}

}  // namespace
