#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EconomyArgs.h"
#include "EconomyReport.h"
#include "EconomySim.h"
#include "core/GameTables.h"
#include "core/TableColumns.h"
#include "engine/base/Log.h"
#include "tests/engine/TempDir.h"
#include "tests/tools/RunTool.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of the shipped assets with a small Shop table of our own: level 1 earns `kIncome1` a
// second and costs `kPrice` at every purchase, level 2 earns `kIncome2`; no start gold and
// no gift drops, so the idle player's times follow from these numbers alone.
class TinyTable {
 public:
  static constexpr int64_t kPrice = 100;
  static constexpr int64_t kIncome1 = 1;
  static constexpr int64_t kIncome2 = 2;

  // `offer[L - 1]`: the level the quick-buy sells while the highest car is L.
  explicit TinyTable(std::array<int, 4> offer = {1, 1, 1, 1}, int64_t upperPrice = 1000000000) {
    fs::copy(GEARYARD_ASSET_DIR, dir_.File("assets"), fs::copy_options::recursive);
    const std::string excel = dir_.File("assets/Excel/");
    std::istringstream shipped(ReadFile(excel + "Shop.txt"));
    std::string header;
    std::getline(shipped, header);
    if (!header.empty() && header.back() == '\r') header.pop_back();
    std::ostringstream shop;
    shop << header << "\r\n";
    const int64_t perSecond[] = {kIncome1, kIncome2, 4, 8};
    for (int level = 1; level <= 4; ++level) {
      std::string line;
      std::getline(shipped, line);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Row row = CutRow(line, "\t");
      const int64_t income = perSecond[level - 1];
      row[ShopCol::payout] = std::to_string(2 * income);  // a payout every 2 s
      row[ShopCol::goldPerSecond] = std::to_string(income);
      row[ShopCol::goldPrice] = level == 1 ? std::to_string(kPrice) : std::to_string(upperPrice);
      row[ShopCol::goldPriceGrowth] = "1";
      row[ShopCol::topBuyableLevel] = std::to_string(offer[static_cast<size_t>(level - 1)]);
      for (size_t i = 0; i < row.size(); ++i) shop << (i ? "\t" : "") << row[i];
      shop << "\r\n";
    }
    std::ofstream(excel + "Shop.txt", std::ios::binary) << shop.str();
    std::ofstream(excel + "Config.csv", std::ios::binary)
        << "start_gold,offline_cap_min,offline_min_min,win_seconds,spare4,boost_free,spare6,spare7,"
           "gift_interval_s,sprint_s\r\n0,120,5,30,0,3,0,0,86400,5.0\r\n";
  }

  std::string root() const { return dir_.File("assets"); }
  const TempDir& dir() const { return dir_; }

  // An air drop every `delay` seconds of the garage, worth `hours` of its income.
  void SetAirDrop(int delay, double hours) const {
    std::ofstream(dir_.File("assets/Excel/Basic.csv"), std::ios::binary)
        << "airdrop_delay_s,airdrop_stay_s,airdrop_hours,buy_upgrade_every,video_car_s,merge_ad_every\r\n"
        << delay << ",15," << hours << ",1000,180,5\r\n";
  }

  // The human driver wins `rate` of the races at every level; the file's path.
  std::string WinRates(double rate) const {
    const std::string path = dir_.File("win-rates.csv");
    std::ofstream out(path);
    out << "level,win_rate\n";
    for (int level = 1; level <= 60; ++level) out << level << ',' << rate << '\n';
    return path;
  }

 private:
  TempDir dir_;
};

economy::Run Simulated(const std::string& root, const std::string& policy, double span,
                       std::map<int, double> winRates = {}) {
  economy::SimOptions options;
  options.assetRoot = root;
  options.spanSeconds = span;
  options.sampleSeconds = 10;
  options.winRates = std::move(winRates);
  const std::optional<economy::Run> run = economy::Simulate(options, *economy::NamedPolicy(policy));
  EXPECT_TRUE(run.has_value()) << root << " did not load";
  return run.value_or(economy::Run{});
}

class EconomySimTest : public ::testing::Test {
 protected:
  EconomySimTest() { engine::SetLogToStderr(false); }
  ~EconomySimTest() override { engine::SetLogToStderr(true); }
};

// The starter car earns 1 a second: the first car is bought at 100 s and the guide's merge
// makes level 2 at once; level 2 earns 2, so the next car comes 50 s later, and with both
// earning 3 a second the one after 33 s later, which merges up to level 3.
TEST_F(EconomySimTest, TheIdlePlayerReachesEachLevelWhenTheTableSaysItCanPayForIt) {
  TinyTable table;
  const economy::Run run = Simulated(table.root(), "idle", 240);
  const double price = TinyTable::kPrice;
  const double level2 = price / TinyTable::kIncome1;
  const double level3 =
      level2 + price / TinyTable::kIncome2 + price / (TinyTable::kIncome1 + TinyTable::kIncome2);
  ASSERT_TRUE(run.reached.count(2));
  ASSERT_TRUE(run.reached.count(3));
  EXPECT_NEAR(run.reached.at(2), level2, 3.0);
  EXPECT_NEAR(run.reached.at(3), level3, 4.0);
  EXPECT_FALSE(run.reached.count(4)) << "level 4 needs two more level-2 cars: 200 gold at 4 a second";
  // Then 25 s for the fourth car (level 3 earns 4) and 20 s for the fifth (5 a second).
  ASSERT_EQ(run.purchases.size(), 5u);
  EXPECT_NEAR(run.purchases[1].waited, price / TinyTable::kIncome2, 3.0);
  EXPECT_NEAR(run.purchases[3].waited, price / 4, 3.0);
  EXPECT_NEAR(run.purchases[4].waited, price / 5, 3.0);
  EXPECT_EQ(run.purchases[0].price, TinyTable::kPrice);
  // The last sample is the end of the span, with the level-3 car earning.
  ASSERT_FALSE(run.samples.empty());
  EXPECT_GE(run.samples.back().seconds, 240);
  EXPECT_EQ(run.samples.back().topCar, 3);
  EXPECT_EQ(run.samples.back().perSecond, 6) << "a level-3 and a level-2 car";
}

// The shop jumps past level 2, whose car is left alone below the top cars (level 4, which
// never merge): once they fill the yard the player sells it to buy one more, though the
// quick-buy button greys on a full yard.
TEST_F(EconomySimTest, AFullYardWithoutAPairSellsItsLowestCarToBuyOnceMore) {
  TinyTable table({1, 3, 3, 4}, TinyTable::kPrice);
  const economy::Run run = Simulated(table.root(), "idle", 1200);
  ASSERT_FALSE(run.purchases.empty());
  int tops = 0;
  for (const economy::Purchase& p : run.purchases) tops += p.level == 4;
  EXPECT_EQ(run.purchases.back().level, 4);
  EXPECT_EQ(tops, 11) << "with the merged one, every slot of the yard ends with a top car, the level 2 sold";
}

// On the tiny table a merge only frees a slot: two level-1 cars earn what one level-2 car does.
TEST_F(EconomySimTest, AMergeOnADoublingTableGainsNothing) {
  TinyTable table;
  const economy::Run run = Simulated(table.root(), "idle", 240);
  ASSERT_FALSE(run.merges.empty());
  for (const economy::MergeGain& m : run.merges) EXPECT_EQ(m.perSecondAfter, m.perSecondBefore);
}

// Every merge on the shipped table raises the income: each level earns more than two of the
// level below, in the table and in play.
TEST_F(EconomySimTest, EveryMergeOnTheShippedTableRaisesTheIncome) {
  GameTables tables;
  const std::string shop = ReadFile(std::string(GEARYARD_ASSET_DIR) + "/Excel/Shop.txt");
  ASSERT_FALSE(StoreTable(tables, table::kShop, shop, 2).has_value());
  ASSERT_GE(tables.shopData.size(), 2u);
  for (int level = 1; level < static_cast<int>(tables.shopData.size()); ++level) {
    const int64_t below = FieldInt64(tables.shopData.at(level), ShopCol::goldPerSecond);
    const int64_t above = FieldInt64(tables.shopData.at(level + 1), ShopCol::goldPerSecond);
    EXPECT_GT(above, 2 * below) << "merging two level-" << level << " cars";
  }

  const economy::Run run = Simulated(GEARYARD_ASSET_DIR, "idle", 900);
  ASSERT_GE(run.merges.size(), 20u);
  for (const economy::MergeGain& m : run.merges) {
    EXPECT_GT(m.perSecondAfter, m.perSecondBefore)
        << "merge to level " << m.level << " at " << m.seconds << " s";
  }
}

// The first levels take a while to earn but none is a wall: each level of the first quarter
// hour comes after the one before, none within seconds of it once the guide is over. The
// early prices climb steeply (a player who takes every video must stay within twenty times
// the idle player's income), so an hour of idle play makes eleven levels.
TEST_F(EconomySimTest, TheShippedTableHasNoLevelInSecondsAndNoWallInTheFirstHour) {
  const economy::Run run = Simulated(GEARYARD_ASSET_DIR, "idle", 3600);
  ASSERT_GE(run.reached.size(), 11u) << "a wall: fewer than 11 levels in an hour";
  for (int level = 3; level <= static_cast<int>(run.reached.size()); ++level) {
    EXPECT_GE(run.reached.at(level) - run.reached.at(level - 1), 20.0) << "level " << level;
  }
  // No purchase waits longer than ten minutes in the first hour.
  for (const economy::Purchase& p : run.purchases) EXPECT_LE(p.waited, 600.0) << "level " << p.level;
}

// Ten minutes of play, three hours away: coming back pays the yard's income for the capped
// two hours (Config column 1), taken without a video.
TEST_F(EconomySimTest, TheReturningPlayerIsPaidForTheTimeAway) {
  TinyTable table;
  const economy::Run run = Simulated(table.root(), "returning", 3 * 3600 + 700);
  // The one gap in the samples is the time away: gold stands still over it.
  size_t away = 0;
  for (size_t i = 1; i < run.samples.size(); ++i) {
    if (run.samples[i].seconds - run.samples[i - 1].seconds > 3600) {
      EXPECT_EQ(away, 0u) << "a second time away";
      away = i;
    }
  }
  ASSERT_GT(away, 0u);
  ASSERT_LT(away + 1, run.samples.size());
  const economy::Sample& left = run.samples[away - 1];
  const economy::Sample& returned = run.samples[away];
  const economy::Sample& after = run.samples[away + 1];
  EXPECT_NEAR(left.seconds, 600, 10);
  EXPECT_NEAR(returned.seconds - left.seconds, 3 * 3600, 1);
  EXPECT_EQ(returned.gold, left.gold);
  ASSERT_GT(left.perSecond, 0);
  int64_t spent = 0;
  for (const economy::Purchase& p : run.purchases) {
    if (p.seconds > returned.seconds && p.seconds <= after.seconds) spent += p.price;
  }
  const int64_t offline = 120 * 60 * left.perSecond;
  EXPECT_GE(after.gold + spent, left.gold + offline);
  // Only the few seconds of income since the return come on top.
  EXPECT_LE(after.gold + spent, left.gold + offline + 15 * after.perSecond);
}

// The active player taps each air drop, watches its video and takes what the panel offers:
// hours of the yard's income each time, not the nothing its inherited video button pays.
TEST_F(EconomySimTest, TheActivePlayerIsPaidForEveryAirDropItTaps) {
  TinyTable table;
  table.SetAirDrop(20, 0.5);
  const economy::Run run = Simulated(table.root(), "active", 300);
  // The guide holds the drops back until its merge at 100 s; then one every 20 s or so.
  EXPECT_GE(run.airDrops, 5);
  EXPECT_GE(run.airDropGold, run.airDrops * 0.5 * 3600 * TinyTable::kIncome2);
  ASSERT_FALSE(run.samples.empty());
  EXPECT_GE(static_cast<double>(run.samples.back().gold) + TinyTable::kPrice * run.purchases.size(),
            run.airDropGold);
}

// Three ten-minute sessions a day, at the same times every day, away in between; the races
// are won as often as the human driver's table says.
TEST_F(EconomySimTest, TheDailyPlayerPlaysThreeSessionsADayAndRacesAtTheHumanRate) {
  TinyTable table;
  for (const double rate : {0.0, 1.0}) {
    std::map<int, double> rates;
    for (int level = 1; level <= 60; ++level) rates[level] = rate;
    const economy::Run run = Simulated(table.root(), "daily", 86400, rates);
    ASSERT_EQ(run.aways.size(), 3u) << "three a day, the night's ending with the span";
    const double starts[] = {0, 5 * 3600, 12 * 3600};
    double sessionStart = 0;
    for (size_t i = 0; i < run.aways.size(); ++i) {
      const economy::Away& away = run.aways[i];
      EXPECT_NEAR(away.from - sessionStart, 600, 45) << "session " << i + 1 << " (a race may run over)";
      sessionStart = away.to;
      if (i + 1 == run.aways.size()) break;
      const double timeOfDay = std::fmod(away.to, 86400);
      EXPECT_NEAR(timeOfDay, starts[(i + 1) % 3], 1) << "away " << i + 1 << " ends at a session start";
    }
    EXPECT_NEAR(run.aways.back().to, 86400, 1);
    EXPECT_GE(run.racesWon + run.racesLost, 6);
    if (rate == 0) {
      EXPECT_EQ(run.racesWon, 0);
      EXPECT_EQ(run.samples.back().raceLevel, 1);
    } else {
      EXPECT_EQ(run.racesLost, 0);
      EXPECT_EQ(run.samples.back().raceLevel, 1 + run.racesWon);
      ASSERT_FALSE(run.racePaidMinutes.empty());
      // Config column 3 is 30 s here, doubled by the video: a minute.
      for (const double minutes : run.racePaidMinutes) EXPECT_NEAR(minutes, 1.0, 0.1);
    }
  }
}

// The targets the shipped tables are tuned to: a race worth one to three minutes of income,
// a night away fully paid, and a shop that sells three levels or more from car 5 on, none of
// them more than four below the highest car.
TEST_F(EconomySimTest, TheShippedTablesKeepTheRaceRewardTheOfflineCapAndTheShopRange) {
  GameTables tables;
  const std::string excel = std::string(GEARYARD_ASSET_DIR) + "/Excel/";
  ASSERT_FALSE(StoreTable(tables, table::kShop, ReadFile(excel + "Shop.txt"), 2).has_value());
  ASSERT_FALSE(StoreTable(tables, table::kConfig, ReadFile(excel + "Config.csv"), 2).has_value());
  ASSERT_TRUE(tables.configData);
  const int race = FieldInt(*tables.configData, ConfigCol::winRewardSeconds);
  EXPECT_GE(race, 60);
  EXPECT_LE(race, 180);
  EXPECT_GE(FieldInt(*tables.configData, ConfigCol::offlineCapMinutes), 8 * 60);
  for (const auto& [level, row] : tables.shopData) {
    if (level < 5) continue;
    const int top = FieldInt(row, ShopCol::topBuyableLevel);
    EXPECT_GE(top, 3) << "highest car " << level;
    EXPECT_GE(top, level - 4) << "highest car " << level;
  }
}

struct WinRateCase {
  const char* text;
  const char* fragment;  // of the error; empty: the file reads
};

class EconomyWinRatesTest : public ::testing::TestWithParam<WinRateCase> {};

TEST_P(EconomyWinRatesTest, TheHumanWinRatesAreReadOrRefusedWithTheLine) {
  TempDir dir;
  const std::string path = dir.File("rates.csv");
  std::ofstream(path, std::ios::binary) << GetParam().text;
  std::string error;
  const auto rates = economy::ReadWinRates(path, error);
  if (*GetParam().fragment == 0) {
    ASSERT_TRUE(rates.has_value()) << error;
    EXPECT_EQ(rates->size(), 2u);
    EXPECT_DOUBLE_EQ(rates->at(2), 0.5);
  } else {
    EXPECT_FALSE(rates.has_value());
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, EconomyWinRatesTest,
                         ::testing::Values(WinRateCase{"level,win_rate\n1,0.9\n2,0.5\n", ""},
                                           WinRateCase{"level,win_rate\r\n1,0.9\r\n2,0.5\r\n\r\n", ""},
                                           WinRateCase{"", "can't read"},
                                           WinRateCase{"level,rate\n1,0.9\n", "header"},
                                           WinRateCase{"level,win_rate\n", "no rows"},
                                           WinRateCase{"level,win_rate\n1,1.5\n", "line 2"},
                                           WinRateCase{"level,win_rate\n1,0.9\n1,0.8\n", "line 3"},
                                           WinRateCase{"level,win_rate\n0,0.9\n", "line 2"},
                                           WinRateCase{"level,win_rate\n1,nan\n", "line 2"},
                                           WinRateCase{"level,win_rate\n1,0.9,x\n", "line 2"},
                                           WinRateCase{"level,win_rate\n1;0.9\n", "line 2"}));

TEST(EconomyWinRates, AFileThatIsNotThereIsRefused) {
  std::string error;
  EXPECT_FALSE(economy::ReadWinRates("/nonexistent/rates.csv", error).has_value());
  EXPECT_NE(error.find("can't read"), std::string::npos) << error;
}

struct ArgCase {
  std::vector<std::string> argv;
  const char* fragment;
};

class EconomyArgsTest : public ::testing::TestWithParam<ArgCase> {};

TEST_P(EconomyArgsTest, ABadLineIsRefusedWithItsReason) {
  std::string error;
  EXPECT_FALSE(economy::ParseArgs(GetParam().argv, error).has_value());
  EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EconomyArgsTest,
    ::testing::Values(ArgCase{{}, "--out"}, ArgCase{{"assets"}, "--out"}, ArgCase{{"--out"}, "missing value"},
                      ArgCase{{"--out", "x", "--policy", "lazy"}, "unknown policy 'lazy'"},
                      ArgCase{{"--out", "x", "--policy", "idle,"}, "unknown policy ''"},
                      ArgCase{{"--out", "x", "--span", "0"}, "bad time '0'"},
                      ArgCase{{"--out", "x", "--span", "-5m"}, "bad time '-5m'"},
                      ArgCase{{"--out", "x", "--span", "4d"}, "bad time '4d'"},
                      ArgCase{{"--out", "x", "--span", "nan"}, "bad time 'nan'"},
                      ArgCase{{"--out", "x", "--span", "1e9h"}, "bad time '1e9h'"},
                      ArgCase{{"--out", "x", "--sample", "h"}, "bad time 'h'"},
                      ArgCase{{"--out", "x", "--seed", "-1"}, "bad seed '-1'"},
                      ArgCase{{"--out", "x", "--colour", "red"}, "unknown option --colour"},
                      ArgCase{{"a", "--out", "x", "--data", "b"}, "two different data folders"},
                      ArgCase{{"a", "b", "--out", "x"}, "unexpected argument 'b'"},
                      ArgCase{{"--out", "", "a"}, "--out needs a folder"},
                      ArgCase{{"--out", "x", "--days", "0"}, "bad number of days '0'"},
                      ArgCase{{"--out", "x", "--days", "1.5"}, "bad number of days '1.5'"},
                      ArgCase{{"--out", "x", "--days", "31"}, "bad number of days '31'"},
                      ArgCase{{"--out", "x", "--span", "1h", "--days", "2"}, "both give the time"},
                      ArgCase{{"--out", "x", "--win-rates", ""}, "--win-rates needs a file"}));

TEST(EconomyArgs, AGoodLineKeepsEveryValue) {
  std::string error;
  const auto args = economy::ParseArgs(
      {"data", "--out", "o", "--policy", "active,idle", "--span", "90m", "--seed", "7"}, error);
  ASSERT_TRUE(args.has_value()) << error;
  EXPECT_EQ(args->dataDir, "data");
  EXPECT_EQ(args->outDir, "o");
  EXPECT_EQ(args->policies, (std::vector<std::string>{"active", "idle"}));
  EXPECT_DOUBLE_EQ(args->spanSeconds, 5400);
  EXPECT_EQ(args->seed, 7u);
  const auto defaults = economy::ParseArgs({"--out", "o", "--data", "d"}, error);
  ASSERT_TRUE(defaults.has_value()) << error;
  EXPECT_EQ(defaults->dataDir, "d");
  EXPECT_EQ(defaults->policies, economy::PolicyNames());
}

TEST(EconomyReport, TimesReadAsAPlayerSaysThem) {
  EXPECT_EQ(economy::ShowTime(0), "0 s");
  EXPECT_EQ(economy::ShowTime(59.6), "1 min 0 s");
  EXPECT_EQ(economy::ShowTime(725), "12 min 5 s");
  EXPECT_EQ(economy::ShowTime(12000), "3 h 20 min");
  EXPECT_EQ(economy::ShowTime(2 * 86400 + 5 * 3600 + 100), "2 d 5 h");
}

// The program itself.
ToolOutcome RunEconomy(const std::string& arguments) {
  return RunTool("tools/economy/gearyard-economy", arguments);
}

class EconomyToolUsageTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EconomyToolUsageTest, BadArgumentsExitTwoWithTheUsage) {
  const ToolOutcome outcome = RunEconomy(GetParam());
  EXPECT_EQ(outcome.code, 2) << outcome.output;
  EXPECT_NE(outcome.output.find("usage: gearyard-economy"), std::string::npos) << outcome.output;
}

INSTANTIATE_TEST_SUITE_P(Lines, EconomyToolUsageTest,
                         ::testing::Values("", "assets", "--out", "--out /tmp/x --policy nobody",
                                           "--out /tmp/x --span 0", "--out /tmp/x --frobnicate 1"));

TEST(EconomyTool, HelpPrintsTheUsageAndSucceeds) {
  const ToolOutcome outcome = RunEconomy("--help");
  EXPECT_EQ(outcome.code, 0);
  EXPECT_NE(outcome.output.find("--span"), std::string::npos);
}

TEST(EconomyTool, WritesACsvPerRunAndTheChart) {
  TinyTable table;
  const std::string out = table.dir().File("out");
  const ToolOutcome outcome =
      RunEconomy(table.root() + " --out " + out + " --policy idle,returning --span 5m --sample 60");
  ASSERT_EQ(outcome.code, 0) << outcome.output;
  for (const char* name : {"idle", "returning"}) {
    const std::string csv = ReadFile(out + "/economy-" + name + ".csv");
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "seconds,gold,income_per_second,top_car,race_level");
    int rows = 0;
    while (std::getline(lines, line)) ++rows;
    EXPECT_EQ(rows, 6) << name << ": a row a minute and the end";
  }
  EXPECT_FALSE(fs::exists(out + "/economy-active.csv"));
  const std::string png = ReadFile(out + "/economy.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // Both play the same first ten minutes: the same times in both columns of the table.
  const size_t row = outcome.output.find("\n| 3 | ");
  ASSERT_NE(row, std::string::npos) << outcome.output;
  const std::string line = outcome.output.substr(row + 7, outcome.output.find('\n', row + 1) - row - 7);
  const size_t bar = line.find(" | ");
  ASSERT_NE(bar, std::string::npos) << line;
  EXPECT_EQ(line.substr(0, bar) + " |", line.substr(bar + 3)) << line;
  EXPECT_NE(line.find("min"), std::string::npos) << line;
  EXPECT_NE(outcome.output.find("wait between purchases"), std::string::npos);
}

// --days: the daily player's table by day, and a chart for it besides the one of all players.
TEST(EconomyTool, DaysWriteTheDayTableAndAChartPerPlayer) {
  TinyTable table;
  const std::string out = table.dir().File("out");
  const ToolOutcome outcome =
      RunEconomy(table.root() + " --out " + out + " --policy daily,returning --days 1 --win-rates " +
                 table.WinRates(1.0));
  ASSERT_EQ(outcome.code, 0) << outcome.output;
  for (const char* name : {"economy.png", "economy-daily.png", "economy-returning.png"}) {
    const std::string png = ReadFile(out + "/" + name);
    ASSERT_GT(png.size(), 8u) << name;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
  }
  for (const char* fragment : {"== daily, day by day", "== returning, day by day", "\n| 1 | 1, 2",
                               "top car (4): ", "longest wait between purchases in days 1 to 21"}) {
    EXPECT_NE(outcome.output.find(fragment), std::string::npos) << fragment << "\n" << outcome.output;
  }
  const size_t days = outcome.output.find("== daily, day by day");
  ASSERT_NE(days, std::string::npos);
  const std::string daily = outcome.output.substr(days, outcome.output.find("top car", days) - days);
  EXPECT_EQ(daily.find("\n| 2 | "), std::string::npos) << "a second day in a one-day run:\n" << daily;
}

TEST(EconomyTool, AMissingWinRateFileFailsTheDailyPlayerOnly) {
  TinyTable table;
  const std::string missing = table.dir().File("none.csv");
  const ToolOutcome daily = RunEconomy(table.root() + " --out " + table.dir().File("o1") +
                                       " --policy daily --days 1 --win-rates " + missing);
  EXPECT_EQ(daily.code, 1) << daily.output;
  EXPECT_NE(daily.output.find("can't read " + missing), std::string::npos) << daily.output;
  const ToolOutcome idle = RunEconomy(table.root() + " --out " + table.dir().File("o2") +
                                      " --policy idle --span 1m --win-rates " + missing);
  EXPECT_EQ(idle.code, 0) << idle.output;
}

TEST(EconomyTool, ADataFolderThatDoesNotLoadFailsWithItsFault) {
  TinyTable table;
  std::ofstream(table.root() + "/Excel/Shop.txt", std::ios::binary) << "level\tname\r\nx1\tBroken\r\n";
  const ToolOutcome outcome = RunEconomy(table.root() + " --out " + table.dir().File("out") + " --span 1m");
  EXPECT_EQ(outcome.code, 1) << outcome.output;
  EXPECT_NE(outcome.output.find("did not load"), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find("Shop.txt"), std::string::npos) << outcome.output;
}

TEST(EconomyTool, AnOutputThatCannotBeMadeFailsCleanly) {
  TinyTable table;
  const std::string file = table.dir().File("plain-file");
  std::ofstream(file) << "x";
  const ToolOutcome outcome = RunEconomy(table.root() + " --out " + file + " --span 1m");
  EXPECT_EQ(outcome.code, 1) << outcome.output;
  EXPECT_NE(outcome.output.find("can't make the folder"), std::string::npos) << outcome.output;
}

}  // namespace
