/*
 * Tests the road checker from its command line down to single races. RunRoadCheck is called with
 * argument lists and two string streams, and is judged by its exit code (0 done, 1 broken data, 2
 * bad arguments), its messages and the CSV file it writes, which is read back line by line.
 * DriveRace is called directly where one race's result matters; it returns either a result or an
 * error text. Races run on the real asset folder, and tests that write files do so in a TempDir.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/TempDir.h"  // tests/engine
#include "tools/roadcheck/RoadCheck.h"
#include "tools/roadcheck/RoadRace.h"

namespace {

using roadcheck::Driver;

struct LevelListCase {
  const char* text;
  std::vector<int> levels;  // empty: refused
};

TEST(RoadCheckArgs, LevelListsParseOrAreRefused) {
  // An accepted list comes back sorted and without repeats: "3,1-2,2" gives 1, 2, 3. Level 0, a
  // backward range, an empty part such as the end of "1,", and 100001 are refused as a whole, not
  // trimmed to the valid part.
  const LevelListCase cases[] = {
      {"1-3", {1, 2, 3}}, {"1,10,30,60", {1, 10, 30, 60}},
      {"5", {5}},         {"3,1-2,2", {1, 2, 3}},
      {"", {}},           {"1,", {}},
      {"3-1", {}},        {"0-2", {}},
      {"a", {}},          {"1-2-3", {}},
      {"-4", {}},         {"100001", {}},
  };
  for (const LevelListCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto levels = roadcheck::ParseLevels(c.text);
    if (c.levels.empty()) {
      // Refusal means no value at all; a parser that returned an empty list would fail here.
      EXPECT_FALSE(levels.has_value());
    } else {
      // Stops the test before the next line dereferences an empty optional.
      ASSERT_TRUE(levels.has_value());
      EXPECT_EQ(*levels, c.levels);
    }
  }
}

struct BadArgsCase {
  std::vector<std::string> args;
  const char* error;
};

TEST(RoadCheckArgs, BadCommandLinesExitTwoWithTheUsage) {
  // The expected text is a part of the message, quoting the bad value where there is one. One
  // wrong name refuses the whole driver list, and a comma at its end does too. The empty command
  // line lacks all three required parts and has to name DATA_DIR.
  const BadArgsCase cases[] = {
      {{}, "no DATA_DIR"},
      {{"assets", "--seeds", "2"}, "no --levels"},
      {{"assets", "--levels", "1"}, "no --seeds"},
      {{"assets", "--levels", "1", "--seeds", "0"}, "--seeds \"0\" is not a count"},
      {{"assets", "--levels", "1", "--seeds", "x"}, "--seeds \"x\" is not a count"},
      {{"assets", "--levels", "9-1", "--seeds", "1"}, "--levels \"9-1\" is not a list"},
      {{"assets", "--levels", "1", "--seeds"}, "--seeds needs a value"},
      {{"assets", "--levels", "1", "--seeds", "1", "--fast"}, "unknown option --fast"},
      {{"assets", "more", "--levels", "1", "--seeds", "1"}, "a second data folder more"},
      {{"assets", "--levels", "1", "--levels", "2", "--seeds", "1"}, "--levels given twice"},
      {{"assets", "--levels", "1", "--seeds", "1", "--drivers", "planner,robot"},
       "--drivers \"planner,robot\" is not"},
      {{"assets", "--levels", "1", "--seeds", "1", "--drivers", "human,"}, "--drivers \"human,\" is not"},
      {{"assets", "--levels", "1", "--seeds", "1", "--population", "0"}, "--population \"0\" is not a count"},
      {{"assets", "--levels", "1", "--seeds", "1", "--chart", "x.png"}, "--chart needs --population"},
      {{"assets", "--levels", "1", "--seeds", "1", "--population", "5", "--csv", "x.csv"},
       "no --drivers or --csv"},
      {{"assets", "--levels", "1", "--seeds", "1", "--population", "5", "--drivers", "never"},
       "no --drivers or --csv"},
  };
  for (const BadArgsCase& c : cases) {
    SCOPED_TRACE(c.error);
    std::ostringstream out, err;
    EXPECT_EQ(roadcheck::RunRoadCheck(c.args, out, err), 2);
    EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("usage: gearyard-roadcheck DATA_DIR"), std::string::npos);
  }
}

TEST(RoadCheckArgs, ALevelTheTablesDoNotHoldIsABadArgument) {
  std::ostringstream out, err;
  // "60-61" parses well, so the refusal has to come from looking the levels up in the tables.
  // Level 60 is there, yet it must not race first: the whole list is checked before anything is
  // driven.
  EXPECT_EQ(roadcheck::RunRoadCheck({GEARYARD_ASSET_DIR, "--levels", "60-61", "--seeds", "1"}, out, err), 2);
  EXPECT_NE(err.str().find("level 61 is not in"), std::string::npos) << err.str();
  EXPECT_EQ(out.str().find("60 "), std::string::npos) << "refused before any race";
}

TEST(RoadCheckData, BrokenDataStopsWithTheDataCheckersLines) {
  TempDir dir;
  const std::filesystem::path root = dir.path();
  // Works on a copy, so the shipped tables stay as they are for the other tests.
  std::filesystem::copy(GEARYARD_ASSET_DIR, root, std::filesystem::copy_options::recursive);
  // The unnamed stream closes at the end of this statement, so the added row is on disk before the
  // checker reads it.
  std::ofstream(root / "Excel" / "Level.csv", std::ios::app) << "1,3,999\r\n";
  std::ostringstream out, err;
  // The arguments are good and only the data is broken, hence 1 and not 2.
  EXPECT_EQ(roadcheck::RunRoadCheck({root.string(), "--levels", "1", "--seeds", "1"}, out, err), 1);
  EXPECT_NE(err.str().find("CarGroup 999 is not in Excel/CarGroup.csv"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("problem(s) in"), std::string::npos);
}

TEST(RoadCheckCsv, TheFileHasTheColumnsAndOneRowPerLevelSeedAndDriver) {
  TempDir dir;
  const std::string csv = (std::filesystem::path(dir.path()) / "out.csv").string();
  std::ostringstream out, err;
  ASSERT_EQ(roadcheck::RunRoadCheck({GEARYARD_ASSET_DIR, "--levels", "1-2", "--seeds", "2", "--csv", csv},
                                    out, err),
            0)
      << err.str();
  std::ifstream in(csv);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The header and 2 levels x 2 seeds x 3 drivers; without --drivers all three race.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "level,seed,driver,won,seconds,brakes,longest_wait,tightest_gap,warning_lead,unmarked");
  // rfind from position 0 can match only at the start, so this is a prefix test. The planner's row
  // also fixes its won column to 1, while the other two drivers may win or lose.
  EXPECT_EQ(lines[1].rfind("1,1,planner,1,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("1,1,human,", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("1,1,never,", 0), 0u) << lines[3];
  // The driver changes fastest, then the seed, then the level, so the last row is level 2, seed 2,
  // never.
  EXPECT_EQ(lines[12].rfind("2,2,never,", 0), 0u) << lines[12];
  EXPECT_NE(out.str().find("1-10"), std::string::npos) << "the band summary";
}

// The never-braking car crashes on the first levels: each crash was warned in time to brake,
// and no warned car off the screen went without its edge marker.
struct LateWarningRoad {
  // Used only in the failure message.
  const char* cause;
  // Also names the test (Level53), so two roads in the list can't share a level: gtest needs
  // unique names.
  int level;
  uint32_t seed;
};

// Shipped roads on which the human driver was once warned less than 0.75 s before its crash,
// one for each cause. It still crashes there (it does not listen to the horn), but a second after
// the warning.
class HumanWarningTest : public ::testing::TestWithParam<LateWarningRoad> {};

TEST_P(HumanWarningTest, TheCrashComesASecondAfterTheWarning) {
  const LateWarningRoad& road = GetParam();
  const roadcheck::RaceOutcome outcome =
      roadcheck::DriveRace(GEARYARD_ASSET_DIR, road.level, road.seed, roadcheck::Driver::human);
  ASSERT_TRUE(outcome.result) << outcome.error;
  // A won race has no crash to measure, so the test depends on these roads still ending in one. If
  // a change to the data or the driving makes one a win, it stops here rather than checking a
  // meaningless lead.
  ASSERT_FALSE(outcome.result->won) << "the shipped road of level " << road.level << " stages " << road.cause;
  EXPECT_GE(outcome.result->warningLead, 0.75f);
  EXPECT_EQ(outcome.result->unmarked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, HumanWarningTest,
    ::testing::Values(LateWarningRoad{"a near pass braked for at the last moment", 53, 3},
                      LateWarningRoad{"a car of a row another car stopped it before", 33, 2},
                      LateWarningRoad{"a far-lane car met as power mode ended at the finish", 29, 8}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(RoadCheckWarnings, EveryCrashOfTheNeverBrakingCarWasWarnedInTimeAndMarked) {
  TempDir dir;
  const std::string csv = (std::filesystem::path(dir.path()) / "out.csv").string();
  std::ostringstream out, err;
  ASSERT_EQ(roadcheck::RunRoadCheck(
                {GEARYARD_ASSET_DIR, "--levels", "1-3", "--seeds", "3", "--drivers", "never", "--csv", csv},
                out, err),
            0)
      << err.str();
  std::ifstream in(csv);
  std::string line;
  // Skips the header.
  std::getline(in, line);
  int crashes = 0;
  for (; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    // Guards the indexes below. Splitting this way yields no field for an empty last column, so
    // such a row fails here as well.
    ASSERT_EQ(fields.size(), 10u) << line;
    // Checked before the won races are skipped, so it holds for them too.
    EXPECT_EQ(fields[9], "0") << "a warned car off the screen had no marker: " << line;
    // Column 3 is won; without a crash there is no warning lead to judge.
    if (fields[3] == "1") continue;
    ++crashes;
    EXPECT_GE(std::stof(fields[8]), 0.75f) << "warned too late: " << line;
  }
  // If all nine races were won, the lead check above would never have run.
  EXPECT_GT(crashes, 0) << "the never-braking car crashes on the first levels";
}

TEST(RoadCheckCsv, OnlyTheChosenDriversRace) {
  TempDir dir;
  const std::string csv = (std::filesystem::path(dir.path()) / "out.csv").string();
  std::ostringstream out, err;
  // The drivers are named in the reverse of the table's order, to show that the rows don't follow
  // the command line.
  ASSERT_EQ(roadcheck::RunRoadCheck({GEARYARD_ASSET_DIR, "--levels", "1", "--seeds", "2", "--drivers",
                                     "never,human", "--csv", csv},
                                    out, err),
            0)
      << err.str();
  std::ifstream in(csv);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The header and 1 level x 2 seeds x 2 drivers.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].rfind("1,1,human,", 0), 0u) << "in the table's order" << lines[1];
  EXPECT_EQ(lines[2].rfind("1,1,never,", 0), 0u) << lines[2];
}

// The floats are compared exactly: a repeat has to match to the last bit. Tests that name a road
// by level and seed rely on such repeats.
TEST(RoadCheckRace, TheSameSeedDrivesTheSameRace) {
  const auto a = roadcheck::DriveRace(GEARYARD_ASSET_DIR, 12, 3, Driver::planner).result.value();
  const auto b = roadcheck::DriveRace(GEARYARD_ASSET_DIR, 12, 3, Driver::planner).result.value();
  EXPECT_EQ(a.won, b.won);
  EXPECT_EQ(a.seconds, b.seconds);
  EXPECT_EQ(a.brakes, b.brakes);
  EXPECT_EQ(a.longestWait, b.longestWait);
  EXPECT_EQ(a.tightestGap, b.tightestGap);
}

// The shipped curve: every level the planner drives is won, and the first level is lost by a
// car that never brakes on most roads.
TEST(RoadCheckShipped, ThePlannerWinsEveryLevelItDrives) {
  // A sample from the first level to the last, since driving all sixty would take far longer.
  for (int level : {1, 9, 22, 37, 48, 60}) {
    for (uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      const roadcheck::RaceOutcome outcome =
          roadcheck::DriveRace(GEARYARD_ASSET_DIR, level, seed, Driver::planner);
      ASSERT_TRUE(outcome.result.has_value()) << outcome.error;
      EXPECT_TRUE(outcome.result->won);
      // A win isn't enough: a planner held up for 10 seconds at a stretch fails too.
      EXPECT_LT(outcome.result->longestWait, 10.0f) << "no wall";
    }
  }
}

// A person reacting a quarter second late wins the first levels nearly always and the last
// ones about half the time.
TEST(RoadCheckShipped, AHumanWinsTheFirstLevelsAndAboutHalfTheLast) {
  // Both end levels count, and seeds run from 1. A race that could not be driven makes value()
  // throw, so it is not mistaken for a loss.
  const auto wins = [](int from, int to, uint32_t seeds) {
    int won = 0;
    for (int level = from; level <= to; ++level) {
      for (uint32_t seed = 1; seed <= seeds; ++seed)
        won += roadcheck::DriveRace(GEARYARD_ASSET_DIR, level, seed, Driver::human).result.value().won;
    }
    return won;
  };
  // 3 levels x 10 seeds are 30 races, so 27 is nine in ten.
  EXPECT_GE(wins(1, 3, 10), 27);
  const int late = wins(51, 60, 6);  // 60 races
  // 21 to 36 of 60 is 35 to 60 percent. The seeds are fixed, so the width is room for changes to
  // the levels or the driver, not for chance between runs.
  EXPECT_GE(late, 21);
  EXPECT_LE(late, 36);
}

TEST(RoadCheckShipped, TheFirstLevelIsLostWithoutBraking) {
  int lost = 0;
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    lost += !roadcheck::DriveRace(GEARYARD_ASSET_DIR, 1, seed, Driver::never).result.value().won;
  }
  // Three of five is the smallest majority.
  EXPECT_GE(lost, 3);
}

}  // namespace
